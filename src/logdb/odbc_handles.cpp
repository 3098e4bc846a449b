/*
 * Wraps ODBC handles in objects that free them, and turns a driver's diagnostic records into
 * exceptions. A driver error in Statement goes through RaiseDiag, which reads the records from the
 * handle and so must run before another call on that handle replaces them. OwnConnection does not
 * throw for a driver error: it keeps null handles or returns false. The order of use is Connect, a
 * Statement on the connection's handle, Exec, then FirstValue.
 */
#include "logdb/odbc_handles.h"

#include "base/errors.h"

namespace vdx::odbc {

Text DiagText(SQLSMALLINT type, SQLHANDLE handle) {
  Text out;
  // Records are numbered from 1 and read until none is left, five at the most.
  for (SQLSMALLINT i = 1; i <= 5; ++i) {
    SQLCHAR state[6] = {};
    SQLCHAR msg[1024] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT len = 0;
    const SQLRETURN r = SQLGetDiagRec(type, handle, i, state, &native, msg, sizeof msg, &len);
    if (r != SQL_SUCCESS && r != SQL_SUCCESS_WITH_INFO) break;
    // psqlODBC breaks its messages into lines: the operator's error is one line.
    Text text = TrimControl(reinterpret_cast<const char*>(msg));
    for (char& c : text)
      if (c == '\n' || c == '\r') c = ' ';
    if (text.empty()) continue;
    if (!out.empty()) out += "; ";
    out += text;
  }
  return out;
}

void RaiseDiag(SQLSMALLINT type, SQLHANDLE handle, std::string_view fallback) {
  Text text = DiagText(type, handle);
  throw EDatabaseError(text.empty() ? Text(fallback) : text);
}

Text InfoText(SQLHDBC dbc, SQLUSMALLINT info) {
  SQLCHAR buf[1024] = {};
  SQLSMALLINT len = 0;
  if (!SQL_SUCCEEDED(SQLGetInfo(dbc, info, buf, sizeof buf, &len))) return {};
  return Text(reinterpret_cast<const char*>(buf));
}

Statement::Statement(SQLHDBC dbc) {
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt_))) {
    stmt_ = SQL_NULL_HSTMT;
    // A statement that was never allocated has no records of its own, so the error is read from
    // the connection.
    RaiseDiag(SQL_HANDLE_DBC, dbc);
  }
}

Statement::~Statement() {
  if (stmt_ != SQL_NULL_HSTMT) SQLFreeHandle(SQL_HANDLE_STMT, stmt_);
}

SQLHSTMT Statement::Release() {
  const SQLHSTMT s = stmt_;
  // With the member null, the destructor leaves the handle to the caller.
  stmt_ = SQL_NULL_HSTMT;
  return s;
}

void Statement::Exec(const Text& sql) {
  SQLCHAR* text = reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str()));
  const SQLRETURN r = SQLExecDirect(stmt_, text, static_cast<SQLINTEGER>(sql.size()));
  if (!SQL_SUCCEEDED(r) && r != SQL_NO_DATA) RaiseDiag(SQL_HANDLE_STMT, stmt_);
}

Text Statement::FirstValue() {
  const SQLRETURN r = SQLFetch(stmt_);
  if (r == SQL_NO_DATA) throw EDatabaseError("the database answered no row");
  if (!SQL_SUCCEEDED(r)) RaiseDiag(SQL_HANDLE_STMT, stmt_);
  char buf[256] = {};
  SQLLEN ind = 0;
  if (!SQL_SUCCEEDED(SQLGetData(stmt_, 1, SQL_C_CHAR, buf, sizeof buf, &ind))) RaiseDiag(SQL_HANDLE_STMT, stmt_);
  // Closing the cursor lets the same statement run another query.
  SQLFreeStmt(stmt_, SQL_CLOSE);
  return ind == SQL_NULL_DATA ? Text() : Text(buf);
}

OwnConnection::OwnConnection() {
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_))) {
    env_ = SQL_NULL_HENV;
    return;
  }
  // The driver manager wants the version set before it allocates a connection from this
  // environment.
  SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_))) dbc_ = SQL_NULL_HDBC;
}

OwnConnection::~OwnConnection() {
  // ODBC needs this order: disconnect, then free the connection, then its environment.
  if (connected_) SQLDisconnect(dbc_);
  if (dbc_ != SQL_NULL_HDBC) SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
  if (env_ != SQL_NULL_HENV) SQLFreeHandle(SQL_HANDLE_ENV, env_);
}

bool OwnConnection::Connect(const Text& connectionString) {
  if (dbc_ == SQL_NULL_HDBC) return false;
  if (connected_) SQLDisconnect(dbc_);
  SQLCHAR* cs = reinterpret_cast<SQLCHAR*>(const_cast<char*>(connectionString.c_str()));
  // After a refusal this is false, so neither the destructor nor the next Connect disconnects a
  // handle that is not connected.
  connected_ = SQL_SUCCEEDED(SQLDriverConnect(dbc_, nullptr, cs, static_cast<SQLSMALLINT>(connectionString.size()),
                                              nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT));
  return connected_;
}

}  // namespace vdx::odbc
