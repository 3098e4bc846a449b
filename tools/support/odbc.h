#pragma once
// ODBC for tests, tools and benchmarks: a connection to a log database that owns its environment
// and connection handles, and statements with their diagnostics. A failing call throws OdbcError,
// whose text starts with "ODBC: " and ends with the driver's diagnostic.
#ifdef _WIN32
#include <windows.h>
#endif
#include <sql.h>
#include <sqlext.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "base/errors.h"

namespace vdx::support {

// A database error (EDatabaseError) with the SQLSTATE of its diagnostic.
struct OdbcError : EDatabaseError {
  explicit OdbcError(const std::string& text, std::string sqlState = "")
      : EDatabaseError(text), state(std::move(sqlState)) {}
  std::string state;  // the SQLSTATE of the diagnostic, when there was one ("IM002": no such driver)
};

// "STATE text" of a handle's first diagnostic record; "no diagnostic" when it has none.
std::string OdbcDiagnostic(SQLSMALLINT type, SQLHANDLE handle);

// The SQLite3 driver's connection string for the file at a Unix path (under Wine too: its odbc32
// hands the string to the Linux driver unchanged). Without mayCreate a missing file fails instead
// of becoming an empty database. The driver splits at ';' and knows no quoting: a path with ';'
// throws OdbcError. `driver` is the name the driver is registered under.
std::string SqliteConnectionString(const std::string& unixPath, bool mayCreate, const std::string& driver = "SQLite3");

// SQLDriverConnect with a UTF-8 connection string. Natively, and under Wine (whose odbc32 hands
// the bytes to the Linux driver), the ANSI entry point; on Windows the UTF-16 one, since the ANSI
// one reads the text in the ANSI code page, which cannot hold every file name.
SQLRETURN DriverConnectUtf8(SQLHDBC dbc, const std::string& connectionString);
// The path the SQLite driver takes for a file (UTF-8): the Unix path under Wine, where the driver
// is the Linux one; the path itself elsewhere.
std::string SqliteDriverPath(const std::string& path);

class OdbcConnection {
 public:
  // The connection string is UTF-8. loginTimeoutSeconds > 0: how long the connect may wait for
  // the server, where the driver honours that (psqlODBC does; the SQLite driver has no server to
  // wait for).
  explicit OdbcConnection(const std::string& connectionString, int loginTimeoutSeconds = 0);
  ~OdbcConnection();
  OdbcConnection(const OdbcConnection&) = delete;
  OdbcConnection& operator=(const OdbcConnection&) = delete;

  SQLHDBC Handle() const { return dbc_; }
  // Runs one statement; one that changes no row (SQL_NO_DATA) succeeds too.
  void Exec(const std::string& sql);

 private:
  SQLHENV env_ = SQL_NULL_HENV;
  SQLHDBC dbc_ = SQL_NULL_HDBC;
  bool connected_ = false;
};

// One statement handle on a connection, freed with the object.
class OdbcStatement {
 public:
  explicit OdbcStatement(SQLHDBC dbc);
  ~OdbcStatement();
  OdbcStatement(const OdbcStatement&) = delete;
  OdbcStatement& operator=(const OdbcStatement&) = delete;

  SQLHSTMT Handle() const { return stmt_; }
  // Executes sql; false, with the diagnostic in `error`, when it fails (the statement is then
  // ready for another try).
  bool TryExec(const std::string& sql, std::string& error);
  void Exec(const std::string& sql);
  // The next row; false after the last.
  bool Fetch();
  // Column `column` (from 1) of the current row: as text, NULL reading as empty, a value of any
  // length read whole; as a number, NULL reading as none.
  std::string Text(SQLUSMALLINT column);
  std::optional<long long> Number(SQLUSMALLINT column);

 private:
  SQLHSTMT stmt_ = SQL_NULL_HSTMT;
};

}  // namespace vdx::support
