#include "support/log_table.h"

#include <array>

#include "host/log_columns.h"

namespace vdx::support {

std::string Delimited(std::string_view name) {
  std::string out = "\"";
  for (const char c : name) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

std::string CreateLogTableSql(const LogTableLayout& layout) {
  using enum LogColumn;
  constexpr std::array<LogColumn, LogColumnCount> kLoggerOrder{CallSign,   Band,       Mode,      ReportReceived,
                                                               DxccPrefix, MainPrefix, Continent, CqZone};
  std::array<LogColumn, LogColumnCount> order{};
  for (std::size_t c = 0; c < LogColumnCount; ++c) order[c] = static_cast<LogColumn>(c);
  if (layout.loggerTable) order = kLoggerOrder;

  std::string sql = "CREATE TABLE ";
  if (layout.ifNotExists) sql += "IF NOT EXISTS ";
  sql += Delimited(layout.name) + " (";
  if (layout.loggerTable) sql += "\"QSOId\" INTEGER PRIMARY KEY, ";
  bool first = true;
  for (const LogColumn column : order) {
    const std::string& type = column == CallSign ? layout.callSign : column == CqZone ? layout.cqZone : "TEXT";
    sql += (first ? "" : ", ") + Delimited(LogColumnNames[static_cast<std::size_t>(column)]) + " " + type;
    first = false;
  }
  return sql + ")";
}

}  // namespace vdx::support
