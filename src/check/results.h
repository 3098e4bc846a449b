#pragma once
// What a check publishes, as files of a folder: qsos.csv (a row per QSO line), results.csv and
// results.json (a row per log, ranked within its category), superseded.csv (the files replaced by
// a later one of the same callsign), reports/CALL.txt (the report an entrant receives), review.txt
// and review.csv (the organisers' review list) and the web page (index.html, logs/CALL.html).
// Every text that comes from
// a log is quoted for the file it goes into; file names come from SafeFileName.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "check/contest_check.h"
#include "check/contest_logs.h"
#include "check/log_report.h"
#include "check/output_file.h"
#include "check/ranking.h"

namespace vdx::check {

// results.csv and results.json: a row per log in the ranking's order, of the ResultColumns.
Text ResultsCsv(const ContestLogs& logs, const CheckResult& result, const Ranking& ranking);
Text ResultsJson(const ContestLogs& logs, const CheckResult& result, const Ranking& ranking);

// superseded.csv: a row per log that a log of its callsign received later superseded (by
// callsign, then in the order added): call, file, superseded_by (the file in force), received_by
// (order_list, modification_time or order_given). The header alone when there is none.
Text SupersededCsv(const ContestLogs& logs);

// One file of the results: its path in the folder, and what writes its content.
struct ResultOutput {
  std::filesystem::path File;
  std::function<void(OutputFile&)> Write;
};

// Every file of the results (the folders reports/ and logs/ hold some). What the writers read
// must outlive the list.
std::vector<ResultOutput> ResultOutputs(const ContestLogs& logs, const CheckResult& result, const Ranking& ranking);

// Writes every file into the folder, which exists and is empty, side by side. Raises OutputError.
void WriteResults(const std::filesystem::path& folder, const ContestLogs& logs, const CheckResult& result,
                  const Ranking& ranking);

}  // namespace vdx::check
