#pragma once
// What vondrel-score prints: the grid the statistics window shows, its score line and the
// summary line; the same as one JSON object; the per-QSO report; warnings and skips.
#include <string>
#include <string_view>
#include <vector>

#include "log_rows.h"
#include "score_run.h"

namespace vdx::score {

struct SummaryCounts {
  long long Records = 0, Duplicates = 0, OutsideGrid = 0, Skipped = 0;
};

struct Result {
  std::vector<std::vector<std::string>> Grid;  // rows 0..7, columns 0..4
  std::string ScoreLine;
  long long Score = 0;
  SummaryCounts Count;
};

Result MakeResult(const ScoreRun& run, const LogRows& rows);
// "466 records read, 22 duplicates, 14 QSOs outside the grid, 3 skipped"; "1 record read, ..."
std::string SummaryLine(const SummaryCounts& c);
// The count and the word for it: Counted(1, "QSO", "QSOs") is "1 QSO".
std::string Counted(long long n, std::string_view one, std::string_view several);
// "warning: 2 callsigns cty.dat does not know (first: line 4: QQ1QQ)", "warning: 1 callsign cty.dat
// does not know (line 4: QQ1QQ)", "warning: no own callsign ... (log.adi)", after "vondrel-score: ".
std::string WarningLine(const Warning& w);
std::string GridText(const Result& r);
// One line; valid UTF-8 whatever bytes the log's texts hold.
std::string JsonText(const Result& r, const std::vector<Warning>& warnings);
// One CSV row per QSO in log order: line, callsign, band, mode, DXCC prefix, continent, oblast,
// points (or "dupe"), and "yes"/"no" for a new oblast and a new DXCC multiplier on its band.
std::string QsoReportCsv(const LogRows& rows, const ScoreRun& run);

}  // namespace vdx::score
