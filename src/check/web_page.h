#pragma once
// The check's web pages: static HTML with inline style, script and SVG, and no outside
// resource, so that they open from the folder with no network and no server. Every text of a log
// goes through HtmlWriter, escaped.
#include <cstdint>
#include <string_view>

#include "check/contest_check.h"
#include "check/contest_logs.h"
#include "check/ranking.h"

namespace vdx::check {

// index.html: the results (ResultColumns) in the ranking's order, a table per category, each
// sortable by any column in the page, each callsign linking to logs/CALL.html.
Text IndexPage(const ContestLogs& logs, const CheckResult& result, const Ranking& ranking);
// logs/CALL.html: the log's report and a chart of its QSOs per hour per band, those that count
// against those removed.
Text LogPage(const ContestLogs& logs, std::uint32_t log, std::string_view report);

}  // namespace vdx::check
