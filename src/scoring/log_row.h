#pragma once
// The mapping of a log row to the texts the contest reads: the eight columns of the host's log
// table, in the order they are read, and a reader that finds each column by name once.
//
// Positions are looked up at a column's first read (a hash lookup in the query), then reused for
// every further row: reading a row costs eight array reads and the upper-casing of the
// continent, independent of the table's width.
#include <array>
#include <cstddef>
#include <string_view>

#include "logdb/logquery.h"
#include "base/text.h"

namespace vdx {

enum class LogColumn : int { ReportReceived, DxccPrefix, MainPrefix, CallSign, Band, Mode, Continent, CqZone };
inline constexpr std::size_t LogColumnCount = 8;
// The column names, in the order of LogColumn (which is the order a row is read in).
inline constexpr std::array<std::string_view, LogColumnCount> LogColumnNames{
    "QSOReportRecived", "DXCCPrefix", "MainPrefix", "CallSign", "DigiBand", "QSOMode", "Continent", "CQZone"};

class TLogRowReader {
 public:
  // Hands the query's current row to sink(column, text) column by column in LogColumn order:
  // the continent upper-cased (letters a to z only), every other column as read. A column the
  // table lacks raises (EDatabaseError) at its first read, after the columns before it have been
  // handed over. The texts stay valid until the query moves on or the next Read.
  template <typename Sink>
  void Read(const TLogQuery& query, Sink&& sink) {
    for (std::size_t c = 0; c < LogColumnCount; ++c) {
      if (index_[c] < 0) index_[c] = query.FieldIndex(LogColumnNames[c]);
      const std::string_view text = query.FieldView(index_[c]);
      if (static_cast<LogColumn>(c) == LogColumn::Continent) {
        continent_ = UpperAscii(text);
        sink(LogColumn::Continent, std::string_view(continent_));
      } else {
        sink(static_cast<LogColumn>(c), text);
      }
    }
  }

 private:
  std::array<int, LogColumnCount> index_{-1, -1, -1, -1, -1, -1, -1, -1};
  Text continent_;
};

}  // namespace vdx
