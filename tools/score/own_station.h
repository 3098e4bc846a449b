#pragma once
// The own station of a database log, kept by import in a table of its own beside the log table
// (the plug-in reads the log table only): one row per log table, so that a database of several
// logs keeps each one's station.
//
//   CREATE TABLE "VondrelStation" ("LogTable" TEXT PRIMARY KEY, "CallSign" TEXT,
//                                  "DXCCPrefix" TEXT, "Continent" TEXT)
#include <optional>
#include <string_view>

#include "base/text.h"

namespace vdx::score {

inline constexpr std::string_view kStationTable = "VondrelStation";

struct StoredStation {
  Text CallSign, DxccPrefix, Continent;
};

// The row of the log table, or nullopt when the database has no such table or row (any error
// reading it means none: the log is scored all the same, with a warning). connectionBounds: the
// connection's own lock wait is set to waitSeconds already (see TLogQuery).
std::optional<StoredStation> ReadStoredStation(void* connection, const Text& logTable, int waitSeconds,
                                               bool connectionBounds = false);

}  // namespace vdx::score
