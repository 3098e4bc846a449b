/*
 * Wraps ODBC handles so that destructors free them and RaiseDiag turns a failure into an
 * EDatabaseError with the driver's text and SQLSTATE. Connection owns an environment and a
 * connection handle; Statement owns one statement on a connection that may be borrowed. After
 * Exec, rows are read with Fetch and then TextAt or NumberAt, or a single value with FirstValue.
 * Diagnostics belong to the last call on a handle, so they are read before that handle is used
 * again.
 */
#include "logdb/odbc.h"

#include <cstring>

#include "base/errors.h"
#include "logdb/odbc_connect.h"

namespace vdx::odbc {

namespace {
// ODBC declares its input texts without const; the pointer lasts only as long as s is unchanged.
SQLCHAR* Bytes(const Text& s) { return reinterpret_cast<SQLCHAR*>(const_cast<char*>(s.c_str())); }
}  // namespace

Text DiagText(SQLSMALLINT type, SQLHANDLE handle) {
  Text out;
  if (handle == SQL_NULL_HANDLE) return out;
  for (SQLSMALLINT i = 1; i <= 5; ++i) {
    SQLCHAR state[6] = {};
    SQLCHAR msg[1024] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT len = 0;
    // A message over 1023 characters comes back cut, with SQL_SUCCESS_WITH_INFO, and is still
    // used. The loop ends at the first missing record, or after five.
    const SQLRETURN r = SQLGetDiagRec(type, handle, i, state, &native, msg, sizeof msg, &len);
    if (r != SQL_SUCCESS && r != SQL_SUCCESS_WITH_INFO) break;
    // psqlODBC breaks its messages into lines: an error is one line.
    Text text = TrimControl(reinterpret_cast<const char*>(msg));
    for (char& c : text)
      if (c == '\n' || c == '\r') c = ' ';
    if (text.empty()) continue;
    if (!out.empty()) out += "; ";
    out += text;
  }
  return out;
}

Text DiagState(SQLSMALLINT type, SQLHANDLE handle) {
  SQLCHAR state[6] = {};
  SQLINTEGER native = 0;
  SQLSMALLINT len = 0;
  if (handle == SQL_NULL_HANDLE || !SQL_SUCCEEDED(SQLGetDiagRec(type, handle, 1, state, &native, nullptr, 0, &len)))
    return {};
  return Text(reinterpret_cast<const char*>(state));
}

void RaiseDiag(SQLSMALLINT type, SQLHANDLE handle, std::string_view fallback) {
  const Text text = DiagText(type, handle);
  throw EDatabaseError(text.empty() ? Text(fallback) : text, DiagState(type, handle));
}

Text InfoText(SQLHDBC dbc, SQLUSMALLINT info) {
  SQLCHAR buf[1024] = {};
  SQLSMALLINT len = 0;
  if (!SQL_SUCCEEDED(SQLGetInfo(dbc, info, buf, sizeof buf, &len))) return {};
  return Text(reinterpret_cast<const char*>(buf));
}

Text SqliteConnectionString(const Text& unixPath, bool mayCreate, int lockWaitMs, const Text& driver) {
  // A ";" would end the Database value and turn the rest of the path into further options.
  if (unixPath.find(';') != Text::npos)
    throw EDatabaseError(unixPath + ": a path with ';' cannot be passed to the driver");
  Text cs = "Driver={" + driver + "};Database=" + unixPath + (mayCreate ? ";" : ";NoCreat=1;");
  // Without mayCreate and with 2500 ms the string ends in ";NoCreat=1;Timeout=2500;". Zero or less
  // leaves the wait to the driver.
  if (lockWaitMs > 0) cs += "Timeout=" + std::to_string(lockWaitMs) + ";";
  return cs;
}

Statement::Statement(SQLHDBC dbc) {
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt_))) {
    stmt_ = SQL_NULL_HSTMT;
    // No statement exists yet, so the error is read from its parent connection.
    RaiseDiag(SQL_HANDLE_DBC, dbc);
  }
}

Statement::~Statement() {
  if (stmt_ != SQL_NULL_HSTMT) SQLFreeHandle(SQL_HANDLE_STMT, stmt_);
}

// The caller must free the handle from now on; the destructor then finds nothing to free.
SQLHSTMT Statement::Release() {
  const SQLHSTMT s = stmt_;
  stmt_ = SQL_NULL_HSTMT;
  return s;
}

void Statement::Exec(const Text& sql) {
  const SQLRETURN r = SQLExecDirect(stmt_, Bytes(sql), static_cast<SQLINTEGER>(sql.size()));
  // SQL_NO_DATA is success here: an UPDATE or DELETE that touched no row reports it.
  if (SQL_SUCCEEDED(r) || r == SQL_NO_DATA) return;
  const Text text = DiagText(SQL_HANDLE_STMT, stmt_);
  Text state = DiagState(SQL_HANDLE_STMT, stmt_);
  // Comes after both diagnostic reads, since this call would clear them.
  SQLFreeStmt(stmt_, SQL_CLOSE);
  throw EDatabaseError(text.empty() ? Text("database error") : text, std::move(state));
}

bool Statement::TryExec(const Text& sql, Text& error) {
  try {
    Exec(sql);
    return true;
  } catch (const EDatabaseError& e) {
    error = e.what();
    return false;
  }
}

bool Statement::Fetch() {
  const SQLRETURN r = SQLFetch(stmt_);
  if (r == SQL_NO_DATA) return false;
  if (!SQL_SUCCEEDED(r)) RaiseDiag(SQL_HANDLE_STMT, stmt_);
  return true;
}

Text Statement::TextAt(SQLUSMALLINT column) {
  Text value;
  char buf[1024];
  for (;;) {
    SQLLEN len = 0;
    const SQLRETURN r = SQLGetData(stmt_, column, SQL_C_CHAR, buf, sizeof buf, &len);
    if (r == SQL_NO_DATA) break;  // the whole value came in the calls before
    if (!SQL_SUCCEEDED(r)) RaiseDiag(SQL_HANDLE_STMT, stmt_);
    if (len == SQL_NULL_DATA) return {};
    // A part that did not fit fills the buffer but its terminator; the next call goes on.
    const bool more = r == SQL_SUCCESS_WITH_INFO && (len == SQL_NO_TOTAL || len >= static_cast<SQLLEN>(sizeof buf));
    // A value of 1500 characters takes two calls: the first reports 1500 and gives 1023, the
    // second reports the remaining 477 and ends the loop. Without a usable length the terminator
    // decides.
    value.append(buf, more ? sizeof buf - 1 : len >= 0 ? static_cast<size_t>(len) : std::strlen(buf));
    if (!more) break;
  }
  return value;
}

std::optional<long long> Statement::NumberAt(SQLUSMALLINT column) {
  SQLBIGINT value = 0;
  SQLLEN len = 0;
  if (!SQL_SUCCEEDED(SQLGetData(stmt_, column, SQL_C_SBIGINT, &value, sizeof value, &len)))
    RaiseDiag(SQL_HANDLE_STMT, stmt_);
  // Keeps NULL apart from a stored 0.
  if (len == SQL_NULL_DATA) return std::nullopt;
  return static_cast<long long>(value);
}

Text Statement::FirstValue() {
  const SQLRETURN r = SQLFetch(stmt_);
  if (r == SQL_NO_DATA) throw EDatabaseError("the database answered no row");
  if (!SQL_SUCCEEDED(r)) RaiseDiag(SQL_HANDLE_STMT, stmt_);
  char buf[256] = {};
  SQLLEN ind = 0;
  if (!SQL_SUCCEEDED(SQLGetData(stmt_, 1, SQL_C_CHAR, buf, sizeof buf, &ind))) RaiseDiag(SQL_HANDLE_STMT, stmt_);
  // Closing the cursor lets the same statement run another Exec; the value is already in buf, at
  // most 255 characters of it.
  SQLFreeStmt(stmt_, SQL_CLOSE);
  return ind == SQL_NULL_DATA ? Text() : Text(buf);
}

Connection::Connection() {
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_))) {
    env_ = SQL_NULL_HENV;
    throw EDatabaseError("the ODBC driver manager gives no environment");
  }
  // ODBC wants the version set before a connection handle can be allocated from the environment.
  SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_))) {
    dbc_ = SQL_NULL_HDBC;
    const Text text = DiagText(SQL_HANDLE_ENV, env_);
    Text state = DiagState(SQL_HANDLE_ENV, env_);
    // Freed by hand, because a constructor that throws gets no destructor call, and only after the
    // diagnostics have been read from it.
    SQLFreeHandle(SQL_HANDLE_ENV, env_);
    throw EDatabaseError(text.empty() ? Text("the ODBC driver manager gives no connection") : text, std::move(state));
  }
}

// Once the delegated constructor is done the object counts as built, so a throw from Connect still
// runs the destructor and frees both handles.
Connection::Connection(const Text& connectionString, int loginTimeoutSeconds) : Connection() {
  Connect(connectionString, loginTimeoutSeconds);
}

Connection::~Connection() {
  // ODBC's order is fixed: disconnect, then free the connection, then its environment.
  if (connected_) SQLDisconnect(dbc_);
  SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
  SQLFreeHandle(SQL_HANDLE_ENV, env_);
}

void Connection::Connect(const Text& connectionString, int loginTimeoutSeconds) {
  if (connected_) SQLDisconnect(dbc_);
  // Cleared before the attempt, so a refused connect does not lead to a second disconnect later.
  connected_ = false;
  if (loginTimeoutSeconds > 0)
    SQLSetConnectAttr(dbc_, SQL_ATTR_LOGIN_TIMEOUT,
                      reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(loginTimeoutSeconds)), 0);
  if (!SQL_SUCCEEDED(DriverConnect(dbc_, connectionString, Chars::Utf8)))
    RaiseDiag(SQL_HANDLE_DBC, dbc_, "the driver refuses the connection");
  connected_ = true;
}

// Reports a refusal as false instead of raising, which lets a caller try one driver name after
// another on the same object.
bool Connection::TryConnectAnsi(const Text& connectionString) {
  if (connected_) SQLDisconnect(dbc_);
  connected_ = SQL_SUCCEEDED(DriverConnect(dbc_, connectionString, Chars::Ansi));
  return connected_;
}

// The temporary statement is freed at the end of this line, so rows the statement yields are
// dropped.
void Connection::Exec(const Text& sql) { Statement(dbc_).Exec(sql); }

}  // namespace vdx::odbc
