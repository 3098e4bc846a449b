#pragma once
// What vondrel-score prints: the grid the statistics window shows, its score line and the
// summary line; the same as one JSON object; the per-QSO report; warnings and skips.
#include <cstdio>
#include <string>
#include <vector>

#include "log_rows.h"
#include "score_run.h"

namespace vdx::score {

struct Counts {
  long long Records = 0, Duplicates = 0, OutsideGrid = 0, Skipped = 0;
};

struct Result {
  std::vector<std::vector<std::string>> Grid;  // rows 0..7, columns 0..4
  std::string ScoreLine;
  long long Score = 0;
  Counts Count;
};

Result MakeResult(const ScoreRun& run, const LogRows& rows);
// "466 records read, 22 duplicates, 14 QSOs outside the grid, 3 skipped"
std::string SummaryLine(const Counts& c);
void PrintText(std::FILE* out, const Result& r);
void PrintJson(std::FILE* out, const Result& r, const std::vector<Warning>& warnings);
// One CSV row per QSO in log order: line, callsign, band, mode, DXCC prefix, continent, oblast,
// points (or "dupe"), and "yes"/"no" for a new oblast and a new DXCC multiplier on its band.
std::string QsoReportCsv(const LogRows& rows, const ScoreRun& run);

}  // namespace vdx::score
