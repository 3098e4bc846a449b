#pragma once
// The check's web pages: static HTML with inline style, script and SVG, and no outside
// resource, so that they open from the folder with no network and no server.
#include <cstdint>
#include <string_view>
#include <vector>

#include "check/contest_check.h"
#include "check/contest_logs.h"

namespace vdx::check {

// index.html: the results by category (logs in the order given), each table sortable by any
// column in the page, each callsign linking to logs/CALL.html.
Text IndexPage(const ContestLogs& logs, const CheckResult& result, const std::vector<std::uint32_t>& order);
// logs/CALL.html: the log's report and a chart of its QSOs per hour per band, those that count
// against those removed.
Text LogPage(const ContestLogs& logs, std::uint32_t log, std::string_view report);

}  // namespace vdx::check
