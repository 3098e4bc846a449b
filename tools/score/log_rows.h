#pragma once
// The QSOs of a log as the contest core reads them: the eight texts of the host's log row, from
// a log file (reader + cty.dat) or from a log table (the log query), in the order scored.
#include <optional>
#include <string>
#include <vector>

#include "logs/cty_dat.h"
#include "logs/log_record.h"
#include "platform/text.h"

namespace vdx::score {

struct LogRow {
  int Line = 0;  // the file's line, or the row's number in the table's callsign order
  Text CallSign, Band, Mode, ReportReceived, DxccPrefix, Continent, MainPrefix, CqZone;
  bool UnknownCall = false;  // cty.dat knows no entity for the callsign (not /MM or /AM)
};

struct LogRows {
  std::vector<LogRow> Rows;
  std::vector<logs::LogQso> Qsos;  // a file's records, one per row, when kept (never for a table)
  std::vector<logs::LogSkip> Skipped;
  std::vector<logs::LogNote> Notes;
  Text OwnCall;
  const char* LineWord = "line";  // what Line counts: "line" of a file, "row" of a table
};

// Every record a reader gave, each callsign's country from cty.dat. keepQsos: keep the records
// too (for writing the log again); otherwise their texts move into the rows.
LogRows RowsFromFile(logs::LogRead read, const logs::CtyDat& cty, bool keepQsos);

// Every row of the table, in the order the window's re-score reads them. All missing columns
// are named in one Failure before any row is read. waitSeconds bounds the wait for a lock that
// another connection holds on the log (0: as long as the database waits).
LogRows RowsFromTable(void* connection, const Text& table, int waitSeconds);

// The columns of a log table, with what each holds, for --help and the missing-column error.
extern const char* const kTableLayout;

}  // namespace vdx::score
