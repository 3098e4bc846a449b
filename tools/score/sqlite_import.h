#pragma once
// Writes a log's rows as a table of the host's layout into a SQLite file, through the SQLite
// ODBC driver, so that the plug-in re-scores it as the host's own log.
#include <optional>
#include <string>
#include <vector>

#include "log_rows.h"
#include "own_station.h"

namespace vdx::score {

// Creates the file when it is not there (whole or not at all); a table of that name already in it is an error unless
// replace, and so is a file that is no SQLite database. Beside the host's eight columns each row
// keeps what a Cabrillo file needs (kRecordColumns), and the own station, where known, goes into
// its own table (own_station.h). One transaction: all of it or nothing. waitSeconds > 0 bounds
// the whole wait for a lock another program holds on the file, the connect's included (0: the
// driver's own wait).
void ImportRows(const LogRows& log, const std::optional<StoredStation>& station, const std::string& path,
                const std::string& table, bool replace, int waitSeconds);

}  // namespace vdx::score
