#pragma once
// The one reader of the host's log table, for the window's re-score, the command-line scorer and
// the benchmarks: the statement (every column in callsign order), and each row column by column
// in the order of LogColumn.
//
// Positions are looked up at a column's first read (a hash lookup in the query), then reused for
// every further row: reading a row costs eight array reads and the upper-casing of the
// continent, independent of the table's width.
#include <array>
#include <cstddef>
#include <string_view>

#include "base/text.h"
#include "host/log_columns.h"
#include "logdb/logquery.h"

namespace vdx {

// Sets the query to the log table in callsign order and opens it (raises on a failure).
void OpenLogTable(TLogQuery& query, std::string_view table);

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

// Reads every row from the query's current one to its end: each row's columns to
// column(LogColumn, text) as TLogRowReader::Read hands them, then row() once the row is whole,
// then the next row. The query stays open.
template <typename Column, typename Row>
void ReadLogRows(TLogQuery& query, Column&& column, Row&& row) {
  TLogRowReader reader;
  while (query.Active() && !query.Eof()) {
    reader.Read(query, column);
    row();
    query.Next();
  }
}

// The same, each row handed whole: row(const LogRow&), its texts valid during the call.
template <typename Row>
void ReadLogRows(TLogQuery& query, Row&& row) {
  LogRow texts;
  ReadLogRows(
      query, [&](LogColumn c, std::string_view text) { texts[c] = text; }, [&] { row(texts); });
}

}  // namespace vdx
