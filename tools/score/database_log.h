#pragma once
// Reading a log table from a database over a connection of vondrel-score's own, within the wait
// limit. The limit bounds waiting, never work:
// - a lock another program holds: the database's own lock wait, set to what is left of the limit
//   (SQLite's busy timeout, PostgreSQL's lock_timeout), ends the run with the database's error;
// - a server that does not answer: the connect waits at most the limit (the login timeout); when
//   the reading has made no progress for half the limit, a short-lived second connection asks the
//   server whether our statement is at work there, and a server that gives no answer within the
//   other half is silent: the run ends with an error naming it;
// - a statement the server is at work on is waited for however long it takes.
// The reading runs on a thread of its own, which the calling thread watches. When the server is
// silent that thread is still blocked in the driver; the failure is then Unanswered.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "log_rows.h"
#include "own_station.h"

namespace vdx::score {

struct DatabaseLog {
  std::string odbc;  // a connection string, or else
  std::string file;  // a SQLite file
  std::string table;
  int waitSeconds = 0;  // 0: no limit of our own
};

struct DatabaseRead {
  LogRows rows;
  std::optional<StoredStation> station;  // the log's own station, where import kept one
  std::string file;                      // the file a SQLite database has open, as it names it
};

DatabaseRead ReadDatabaseLog(const DatabaseLog& log);

// One KEY=value attribute of an ODBC connection string.
struct ConnectionAttribute {
  std::string key;    // in upper case, without the blanks around it
  std::string value;  // a {braced} value without its braces, "}}" read as "}"
  std::string raw;    // the text from '=' to the next ';', as a driver that knows no braces takes it
};
// The attributes in their order, a key given twice listed twice.
std::vector<ConnectionAttribute> ConnectionAttributes(std::string_view connectionString);

// The files a connection string may name as its database (a SQLite driver's Database=): every
// value of the key, read with ODBC's braces and as it stands (the SQLite driver takes braces as
// part of the name), so that whichever a driver opens is among them.
std::vector<std::string> DatabaseFilesNamed(std::string_view connectionString);

// The connection string with the SQLite driver's lock wait set to ms, when its driver is SQLite's
// and the string sets none itself; otherwise unchanged.
std::string WithSqliteLockWait(const std::string& connectionString, long long ms);

}  // namespace vdx::score
