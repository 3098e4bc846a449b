#pragma once
// ODBC for the plug-in, the tools and the tests alike: environment, connection and statement
// handles that free themselves, and the driver's diagnostics as EDatabaseError, whose text is the
// database's own (a caller that wants context adds it where it reports) and which carries the
// SQLSTATE.
#ifdef _WIN32
#include <windows.h>
#endif
#include <sql.h>
#include <sqlext.h>

#include <optional>
#include <string_view>

#include "base/errors.h"
#include "base/text.h"

namespace vdx::odbc {

// False when the first bytes at a handle cannot be read: a wild pointer. A driver manager reads
// them to tell its handles' types, and where nothing is mapped it crashes before it can answer
// that the handle is none of its own. (Windows' own driver manager checks this itself.)
bool HandleReadable(SQLHANDLE handle);
// The messages of a handle's diagnostic records, joined by "; " (empty when there are none).
Text DiagText(SQLSMALLINT type, SQLHANDLE handle);
// The SQLSTATE of a handle's first diagnostic record (empty when there is none).
Text DiagState(SQLSMALLINT type, SQLHANDLE handle);
// Raises EDatabaseError with the handle's diagnostics: the database's own text, unprefixed.
[[noreturn]] void RaiseDiag(SQLSMALLINT type, SQLHANDLE handle, std::string_view fallback = "database error");
// A text answer of SQLGetInfo; empty when the driver gives none.
Text InfoText(SQLHDBC dbc, SQLUSMALLINT info);

// The SQLite3 driver's connection string for the file at a Unix path (under Wine too: its odbc32
// hands the string to the Linux driver unchanged). Without mayCreate a missing file fails instead
// of becoming an empty database. The driver splits at ';' and knows no quoting: a path with ';'
// raises EDatabaseError. A lockWaitMs above 0 is the driver's wait for another program's lock
// (its own default is 100 s, spent once by the connect itself). `driver` is the name the driver is
// registered under.
Text SqliteConnectionString(const Text& unixPath, bool mayCreate, int lockWaitMs = 0, const Text& driver = "SQLite3");

// One statement on a connection, freed with the object.
class Statement {
 public:
  explicit Statement(SQLHDBC dbc);  // raises with the connection's diagnostics
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  SQLHSTMT Handle() const { return stmt_; }
  // Gives up the handle to the caller, who frees it.
  SQLHSTMT Release();
  // Runs sql; one that changes no row (SQL_NO_DATA) succeeds too. Raises with the statement's
  // diagnostics, after which the statement is ready for another try.
  void Exec(const Text& sql);
  // As Exec, but false, with the database's text in `error`, where Exec raises.
  bool TryExec(const Text& sql, Text& error);
  // The next row; false after the last.
  bool Fetch();
  // Column `column` (from 1) of the current row: as text, NULL reading as empty, a value of any
  // length read whole; as a number, NULL reading as none.
  Text TextAt(SQLUSMALLINT column);
  std::optional<long long> NumberAt(SQLUSMALLINT column);
  // The first column of the first row as text (NULL: empty); raises when there is no row.
  Text FirstValue();

 private:
  SQLHSTMT stmt_ = SQL_NULL_HSTMT;
};

// A connection of our own with its own environment, disconnected and freed with the object.
class Connection {
 public:
  Connection();  // not connected yet; raises when the driver manager gives no handles
  // Connects at once: see Connect.
  explicit Connection(const Text& connectionString, int loginTimeoutSeconds = 0);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  SQLHENV Env() const { return env_; }
  SQLHDBC Handle() const { return dbc_; }
  // Connects, after dropping an earlier connection; raises with the driver's diagnostics. The
  // connection string is UTF-8. loginTimeoutSeconds > 0: how long the connect may wait for the
  // server, where the driver honours that (psqlODBC does; the SQLite driver has no server to wait
  // for).
  void Connect(const Text& connectionString, int loginTimeoutSeconds = 0);
  // As Connect, but false where Connect raises, for a string built of what a driver reported
  // through the ANSI calls: its bytes go to the driver as they are.
  bool TryConnectAnsi(const Text& connectionString);
  // Runs one statement on a statement of its own.
  void Exec(const Text& sql);

 private:
  SQLHENV env_ = SQL_NULL_HENV;
  SQLHDBC dbc_ = SQL_NULL_HDBC;
  bool connected_ = false;
};

}  // namespace vdx::odbc
