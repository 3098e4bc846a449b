#pragma once
// What a check publishes, as files of a folder: qsos.csv (a row per QSO line), results.csv and
// results.json (a row per log, ranked within its category), reports/CALL.txt (the report an
// entrant receives) and the web page (index.html, logs/CALL.html). Every text that comes from
// a log is quoted for the file it goes into; file names come from SafeFileName.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "check/contest_check.h"
#include "check/contest_logs.h"

namespace vdx::check {

// The kept logs in the order published: categories by name, within each by rank (checked score
// descending, callsign on a tie; equal scores share a rank). Sets each LogResult's Rank.
std::vector<std::uint32_t> RankLogs(const ContestLogs& logs, CheckResult& result);

// The report of one log, as UTF-8 text.
Text LogReport(const ContestLogs& logs, const CheckResult& result, std::uint32_t log);

// Writes every file into the folder, which exists and is empty. Raises OutputError.
void WriteResults(const std::filesystem::path& folder, const ContestLogs& logs, CheckResult& result);

}  // namespace vdx::check
