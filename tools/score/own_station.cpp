#include "own_station.h"

#include <exception>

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
    std::optional<StoredStation> found;
    for (; query.Active() && !query.Eof() && !found; query.Next())
      if (query.FieldView(table) == logTable)
        found =
            StoredStation{Text(query.FieldView(call)), Text(query.FieldView(prefix)), Text(query.FieldView(continent))};
    query.Close();
    return found;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace vdx::score
