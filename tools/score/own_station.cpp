/*
 * Finds the station stored for one log table by reading the station table row by row and comparing
 * the names here, not in the SQL. The query is set up before Open, and its columns are located
 * after it. A std::exception at any step ends as nullopt, so a failed read and an absent row look
 * the same to the caller.
 */
#include "own_station.h"

#include <exception>
#include <utility>

#include "logdb/logquery.h"

namespace vdx::score {

std::optional<StoredStation> ReadStoredStation(void* connection, const Text& logTable, int waitSeconds,
                                               bool connectionBounds) {
  try {
    TLogQuery query(nullptr, "StationQuery");
    query.SetConnection(connection);
    query.SetWaitLimit(waitSeconds);
    query.SetConnectionBoundsLockWait(connectionBounds);
    query.SetSelectAllOrderedBy(Text(kStationTable), "LogTable");
    query.Open();
    const int table = query.FieldIndex("LogTable"), call = query.FieldIndex("CallSign"),
              prefix = query.FieldIndex("DXCCPrefix"), continent = query.FieldIndex("Continent");
    // The table as named, else as the database finds it by that name: SQLite's names ignore case.
    std::optional<StoredStation> found, sameIgnoringCase;
    for (; query.Active() && !query.Eof(); query.Next()) {
      const std::string_view name = query.FieldView(table);
      // For logTable "Log", a row "LOG" is held as the fallback and further case variants are
      // skipped, but the search goes on because an exact "Log" may still follow.
      if (name != logTable && (sameIgnoringCase || !EqualsIgnoringAsciiCase(name, logTable))) continue;
      (name == logTable ? found : sameIgnoringCase) =
          StoredStation{Text(query.FieldView(call)), Text(query.FieldView(prefix)), Text(query.FieldView(continent))};
      if (found) break;
    }
    if (!found) found = std::move(sameIgnoringCase);
    query.Close();
    return found;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace vdx::score
