#pragma once
// A connection to a SQLite log file through the SQLite ODBC driver, under whichever name the
// driver is registered.
#include <memory>
#include <string>

#include "logdb/odbc.h"

namespace vdx::score {

// mayCreate false: the file must exist (and is never created); true: the driver may create it.
// lockWaitMs > 0: how long each step of the connection waits for a lock another program holds
// (the driver's own default is 100 s).
std::unique_ptr<odbc::Connection> ConnectSqlite(const std::string& path, bool mayCreate, int lockWaitMs = 0);

}  // namespace vdx::score
