#pragma once
// The QSOs of a log as the contest core reads them: the eight texts of the host's log row, from
// a log file (reader + cty.dat) or from a log table (the log query), in the order scored.
//
// A row's texts are views: into the file's records or the table's cells, which the LogRows
// holding the rows keeps, and into the country file's entities. So a file's rows cost no copy of
// a text, and 100,000 of them one array of small rows beside the records.
#include <array>
#include <atomic>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "logs/cty_dat.h"
#include "logs/log_record.h"
#include "base/text.h"
#include "host/log_columns.h"

namespace vdx::score {

// A QSO as the scorer reads it: the host's log row, where it came from, and whether cty.dat
// knew its callsign.
struct SourcedRow : vdx::LogRow {
  int Line = 0;              // the file's line, or the row's number in the table's callsign order
  bool UnknownCall = false;  // cty.dat knows no entity for the callsign (not /MM or /AM)
};

// Moves, never copies: a copy's rows would still view the original's texts (a move keeps them,
// as vectors, deques and maps hand their elements over in place).
struct LogRows {
  LogRows() = default;
  LogRows(LogRows&&) = default;
  LogRows& operator=(LogRows&&) = default;
  LogRows(const LogRows&) = delete;
  LogRows& operator=(const LogRows&) = delete;

  std::vector<SourcedRow> Rows;
  std::vector<logs::FileQso> Qsos;  // a file's records, one per row; a table's where it has kRecordColumns
  std::deque<Text> Cells;           // a table's texts, eight per row
  std::map<int, Text> ZoneTexts;    // a file's CQ zones as texts, each made once
  std::vector<logs::LogSkip> Skipped;
  std::vector<logs::LogNote> Notes;
  Text OwnCall;
  const char* LineWord = "line";  // what Line counts: "line" of a file, "row" of a table
};

// Every record a reader gave, each callsign's country from cty.dat. The records move into the
// result; the rows view cty's texts too, so cty must outlive them.
LogRows RowsFromFile(logs::LogRead read, const logs::CtyDat& cty);

// Every row of the table, in the order the window's re-score reads them. All missing columns
// are named in one Failure before any row is read. waitSeconds bounds the wait for a lock that
// another connection holds on the log (0: as long as the database waits); connectionBounds: the
// connection's own lock wait is set to that already. progress, when given, is bumped after the
// open and after each row, for a watcher on another thread.
LogRows RowsFromTable(void* connection, const Text& table, int waitSeconds, bool connectionBounds = false,
                      std::atomic<long long>* progress = nullptr);

// The columns of a log table, with what each holds, for --help and the missing-column error.
extern const char* const kTableLayout;

// Columns that import adds to the host's eight, which the plug-in does not read: what a Cabrillo
// file needs of each QSO. The date YYYY-MM-DD, the time HHMM, the frequency in kHz.
inline constexpr std::array<std::string_view, 7> kRecordColumns{
    "QSODate", "QSOTime", "FrequencyKHz", "RSTSent", "ExchangeSent", "RSTReceived", "ExchangeReceived"};

}  // namespace vdx::score
