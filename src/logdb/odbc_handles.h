#pragma once
// What the log query needs from ODBC beyond single calls: statement and connection handles that
// free themselves, and the driver's diagnostics as the operator's error text.
#ifdef _WIN32
#include <windows.h>
#endif
#include <sql.h>
#include <sqlext.h>

#include <string_view>

#include "base/text.h"

namespace vdx::odbc {

// False when the first bytes at a handle cannot be read: a wild pointer. A driver manager reads
// them to tell its handles' types, and where nothing is mapped it crashes before it can answer
// that the handle is none of its own. (Windows' own driver manager checks this itself.)
bool HandleReadable(SQLHANDLE handle);
// The messages of a handle's diagnostic records, joined by "; " (empty when there are none).
Text DiagText(SQLSMALLINT type, SQLHANDLE handle);
// Raises EDatabaseError with the handle's diagnostics, the database's own text, unprefixed.
[[noreturn]] void RaiseDiag(SQLSMALLINT type, SQLHANDLE handle, std::string_view fallback = "database error");
// A text answer of SQLGetInfo; empty when the driver gives none.
Text InfoText(SQLHDBC dbc, SQLUSMALLINT info);

// One statement on a connection, freed with the object.
class Statement {
 public:
  explicit Statement(SQLHDBC dbc);  // raises with the connection's diagnostics
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  SQLHSTMT Get() const { return stmt_; }
  // Gives up the handle to the caller, who frees it.
  SQLHSTMT Release();
  // Runs sql; raises with the statement's diagnostics.
  void Exec(const Text& sql);
  // The first column of the first row as text (NULL: empty); raises when there is no row.
  Text FirstValue();

 private:
  SQLHSTMT stmt_ = SQL_NULL_HSTMT;
};

// A connection of our own with its own environment, disconnected and freed with the object.
class OwnConnection {
 public:
  OwnConnection();
  ~OwnConnection();
  OwnConnection(const OwnConnection&) = delete;
  OwnConnection& operator=(const OwnConnection&) = delete;
  SQLHENV Env() const { return env_; }
  SQLHDBC Get() const { return dbc_; }
  // Connects, after dropping an earlier connection; false when the driver refuses.
  bool Connect(const Text& connectionString);

 private:
  SQLHENV env_ = SQL_NULL_HENV;
  SQLHDBC dbc_ = SQL_NULL_HDBC;
  bool connected_ = false;
};

}  // namespace vdx::odbc
