#pragma once
// Writes a log's rows as a table of the host's layout into a SQLite file, through the SQLite
// ODBC driver, so that the plug-in re-scores it as the host's own log.
#include <string>
#include <vector>

#include "log_rows.h"

namespace vdx::score {

// Creates the file when it is not there; a table of that name already in it is an error, and so
// is a file that is no SQLite database. One transaction: all rows or none.
void ImportRows(const std::vector<LogRow>& rows, const std::string& path, const std::string& table);

}  // namespace vdx::score
