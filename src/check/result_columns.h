#pragma once
// The columns of the results, one row each: results.csv's header and cells, results.json's keys
// and values and the page's tables all come from this one table, in its order, so that a column
// is added, renamed or moved in one place.
#include <cstdint>
#include <span>
#include <string_view>

#include "check/contest_check.h"
#include "check/contest_logs.h"

namespace vdx::check {

// What a log's row is made of.
struct ResultRow {
  const CheckLog& Log;
  const LogResult& Result;
  int Rank;
};

enum class ColumnKind : std::uint8_t {
  Number,  // written as it is: a number the check computed
  Text,    // a log's text: quoted for the file it goes into
};

// How the page shows a column.
enum class PageCell : std::uint8_t {
  Plain,
  LogLink,  // the text links to the log's own page
  Heading,  // not a cell: the page has a table per value, under it as the heading
};

struct ResultColumn {
  std::string_view Name;     // results.csv's header and results.json's key
  std::string_view Heading;  // the page's table heading
  ColumnKind Kind;
  PageCell Page;
  std::int64_t (*NumberOf)(const ResultRow&);    // a Number column's value
  std::string_view (*TextOf)(const ResultRow&);  // a Text column's value
  // Whether a row has a value, where some have none (a checklog's rank): nullptr for every row.
  // A row without one has an empty cell in the CSV and on the page, null in the JSON.
  bool (*Given)(const ResultRow&) = nullptr;
  bool GivenIn(const ResultRow& row) const { return Given == nullptr || Given(row); }
};

// Every column, in the order published.
std::span<const ResultColumn> ResultColumns();

}  // namespace vdx::check
