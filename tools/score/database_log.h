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
#include <string>

#include <optional>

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
};

DatabaseRead ReadDatabaseLog(const DatabaseLog& log);

// The connection string with the SQLite driver's lock wait set to ms, when its driver is SQLite's
// and the string sets none itself; otherwise unchanged.
std::string WithSqliteLockWait(const std::string& connectionString, long long ms);

}  // namespace vdx::score
