#include "support/odbc.h"

#include <cstring>

namespace vdx::support {

namespace {
std::string State(SQLSMALLINT type, SQLHANDLE h) {
  SQLCHAR state[6] = {};
  SQLINTEGER native = 0;
  SQLSMALLINT len = 0;
  if (h == SQL_NULL_HANDLE || !SQL_SUCCEEDED(SQLGetDiagRec(type, h, 1, state, &native, nullptr, 0, &len))) return "";
  return reinterpret_cast<const char*>(state);
}
void Check(SQLRETURN rc, SQLSMALLINT type, SQLHANDLE h, const std::string& what) {
  if (!SQL_SUCCEEDED(rc)) throw OdbcError("ODBC: " + what + ": " + OdbcDiagnostic(type, h), State(type, h));
}
SQLCHAR* Bytes(std::string& s) { return reinterpret_cast<SQLCHAR*>(s.data()); }
}  // namespace

std::string OdbcDiagnostic(SQLSMALLINT type, SQLHANDLE handle) {
  SQLCHAR state[6] = {}, text[1024] = {};
  SQLINTEGER native = 0;
  SQLSMALLINT len = 0;
  if (handle == SQL_NULL_HANDLE ||
      !SQL_SUCCEEDED(SQLGetDiagRec(type, handle, 1, state, &native, text, sizeof text, &len)))
    return "no diagnostic";
  std::string message = reinterpret_cast<const char*>(text);
  // psqlODBC breaks its messages into lines: a diagnostic here is one line.
  while (!message.empty() && static_cast<unsigned char>(message.back()) <= ' ') message.pop_back();
  for (char& c : message)
    if (c == '\n' || c == '\r') c = ' ';
  return std::string(reinterpret_cast<const char*>(state)) + " " + message;
}

std::string SqliteConnectionString(const std::string& unixPath, bool mayCreate, const std::string& driver) {
  if (unixPath.find(';') != std::string::npos)
    throw OdbcError("ODBC: " + unixPath + ": a path with ';' cannot be passed to the driver");
  return "Driver={" + driver + "};Database=" + unixPath + (mayCreate ? ";" : ";NoCreat=1;");
}

OdbcConnection::OdbcConnection(const std::string& connectionString, int loginTimeoutSeconds) {
  Check(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_), SQL_HANDLE_ENV, SQL_NULL_HANDLE, "environment");
  SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  try {
    Check(SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_), SQL_HANDLE_ENV, env_, "connection handle");
    if (loginTimeoutSeconds > 0)
      SQLSetConnectAttr(dbc_, SQL_ATTR_LOGIN_TIMEOUT,
                        reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(loginTimeoutSeconds)), 0);
    Check(DriverConnectUtf8(dbc_, connectionString), SQL_HANDLE_DBC, dbc_, "cannot connect");
  } catch (...) {
    if (dbc_ != SQL_NULL_HDBC) SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
    SQLFreeHandle(SQL_HANDLE_ENV, env_);
    throw;
  }
  connected_ = true;
}

OdbcConnection::~OdbcConnection() {
  if (connected_) SQLDisconnect(dbc_);
  if (dbc_ != SQL_NULL_HDBC) SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
  if (env_ != SQL_NULL_HENV) SQLFreeHandle(SQL_HANDLE_ENV, env_);
}

void OdbcConnection::Exec(const std::string& sql) { OdbcStatement(dbc_).Exec(sql); }

OdbcStatement::OdbcStatement(SQLHDBC dbc) {
  Check(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt_), SQL_HANDLE_DBC, dbc, "statement handle");
}

OdbcStatement::~OdbcStatement() { SQLFreeHandle(SQL_HANDLE_STMT, stmt_); }

bool OdbcStatement::TryExec(const std::string& sql, std::string& error) {
  std::string text = sql;
  const SQLRETURN rc = SQLExecDirect(stmt_, Bytes(text), SQL_NTS);
  if (SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA) return true;
  error = OdbcDiagnostic(SQL_HANDLE_STMT, stmt_);
  SQLFreeStmt(stmt_, SQL_CLOSE);
  return false;
}

void OdbcStatement::Exec(const std::string& sql) {
  std::string error;
  if (!TryExec(sql, error)) throw OdbcError("ODBC: " + sql + ": " + error);
}

bool OdbcStatement::Fetch() {
  const SQLRETURN rc = SQLFetch(stmt_);
  if (rc == SQL_NO_DATA) return false;
  Check(rc, SQL_HANDLE_STMT, stmt_, "fetch");
  return true;
}

std::string OdbcStatement::Text(SQLUSMALLINT column) {
  std::string value;
  char buf[1024];
  for (;;) {
    SQLLEN len = 0;
    const SQLRETURN rc = SQLGetData(stmt_, column, SQL_C_CHAR, buf, sizeof buf, &len);
    if (rc == SQL_NO_DATA) break;  // the whole value came in the calls before
    Check(rc, SQL_HANDLE_STMT, stmt_, "read column " + std::to_string(column));
    if (len == SQL_NULL_DATA) return {};
    // A part that did not fit fills the buffer but its terminator; the next call goes on.
    const bool more = rc == SQL_SUCCESS_WITH_INFO && (len == SQL_NO_TOTAL || len >= static_cast<SQLLEN>(sizeof buf));
    value.append(buf, more ? sizeof buf - 1 : len >= 0 ? static_cast<size_t>(len) : std::strlen(buf));
    if (!more) break;
  }
  return value;
}

std::optional<long long> OdbcStatement::Number(SQLUSMALLINT column) {
  SQLBIGINT value = 0;
  SQLLEN len = 0;
  Check(SQLGetData(stmt_, column, SQL_C_SBIGINT, &value, sizeof value, &len), SQL_HANDLE_STMT, stmt_,
        "read column " + std::to_string(column));
  if (len == SQL_NULL_DATA) return std::nullopt;
  return static_cast<long long>(value);
}

}  // namespace vdx::support
