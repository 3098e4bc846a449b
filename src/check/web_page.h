#pragma once
// The check's web pages: static HTML with inline style, script and SVG, and no outside
// resource, so that they open from the folder with no network and no server, on a phone too.
// Every text of a log goes through HtmlWriter, escaped.
#include <cstdint>
#include <string_view>

#include "check/contest_check.h"
#include "check/contest_logs.h"
#include "check/ranking.h"

namespace vdx::check {

// index.html: the ranking overall, the results (ResultColumns) in the ranking's order a table per
// category, the standings per continent, per DXCC country and per home station's oblast, and the
// checklogs apart; each table sortable by any column, all filtered by a search for a callsign
// (typed, or given in the address as ?call=TEXT or #call=TEXT); each callsign linking to
// logs/CALL.html, and links to the reports and the data files.
Text IndexPage(const ContestLogs& logs, const CheckResult& result, const Ranking& ranking);
// logs/CALL.html: the log's figures per band, a chart of its QSOs per hour per band on the
// contest's time axis, those that count against those removed, and its report.
Text LogPage(const ContestLogs& logs, const CheckResult& result, const Ranking& ranking, std::uint32_t log,
             std::string_view report);

// A checklog: matched like any log, listed apart from the standings.
bool IsChecklog(const CheckLog& log);

}  // namespace vdx::check
