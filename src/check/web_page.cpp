#include "check/web_page.h"

#include <algorithm>
#include <map>

#include "base/escape.h"
#include "check/file_names.h"
#include "scoring/band_table.h"

namespace vdx::check {
namespace {

constexpr std::string_view kStyle =
    "body{font-family:sans-serif;margin:1.5em;color:#222}"
    "table{border-collapse:collapse;margin-bottom:1.5em}"
    "th,td{border:1px solid #bbb;padding:2px 6px;text-align:right}"
    "td.call,td.category{text-align:left}"
    "th{background:#e8eef4;cursor:pointer;user-select:none}"
    "th.sorted-asc::after{content:' \\25B2'}th.sorted-desc::after{content:' \\25BC'}"
    "pre{background:#f6f6f6;padding:1em;overflow-x:auto}"
    ".counted{fill:#3a8f3a}.removed{fill:#c83232}";

// Sorts a table by the column of the header clicked: numbers as numbers, texts as texts; a
// second click reverses the order.
constexpr std::string_view kSortScript =
    "document.querySelectorAll('table.results').forEach(function(t){"
    "t.querySelectorAll('th').forEach(function(th,col){th.addEventListener('click',function(){"
    "var asc=!th.classList.contains('sorted-asc');"
    "t.querySelectorAll('th').forEach(function(h){h.classList.remove('sorted-asc','sorted-desc');});"
    "th.classList.add(asc?'sorted-asc':'sorted-desc');"
    "var body=t.tBodies[0],rows=Array.prototype.slice.call(body.rows);"
    "rows.sort(function(a,b){var x=a.cells[col].textContent,y=b.cells[col].textContent;"
    "var nx=parseFloat(x),ny=parseFloat(y);"
    "var c=(!isNaN(nx)&&!isNaN(ny))?nx-ny:x.localeCompare(y);return asc?c:-c;});"
    "rows.forEach(function(r){body.appendChild(r);});});});});";

constexpr std::string_view kColumns[] = {"Rank",   "Call",        "Claimed",     "QSOs",        "Valid",  "Dupe",
                                         "NIL",    "Busted call", "Busted exch", "Unverified",  "Unique", "Points",
                                         "Oblast", "DXCC",        "Score",       "Clock offset"};

Text Head(std::string_view title, std::string_view base) {
  return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>" + HtmlText(title) + "</title>" +
         Text(base) + "<style>" + Text(kStyle) + "</style></head><body>\n";
}

// The band texts of the bands' order: the band table's first, then any other by its text.
int BandOrder(std::string_view band) {
  const int n = BandNumber(band);
  return n == 0 ? 100 : n;
}

}  // namespace

Text IndexPage(const ContestLogs& logs, const CheckResult& result, const std::vector<std::uint32_t>& order) {
  Text out = Head("Vondrel DX Contest: checked results", "");
  out += "<h1>Vondrel DX Contest: checked results</h1>\n<p>" + std::to_string(result.LogCount) + " logs, " +
         std::to_string(result.Lines) + " QSO lines. Click a column's heading to sort by it.</p>\n";
  for (size_t k = 0; k < order.size();) {
    const Text& category = logs.Logs[order[k]].Category;
    out += "<h2>" + HtmlText(category) + "</h2>\n<table class=\"results\" data-category=\"" + HtmlText(category) +
           "\"><thead><tr>";
    for (const std::string_view c : kColumns) out += "<th>" + Text(c) + "</th>";
    out += "</tr></thead><tbody>\n";
    for (; k < order.size() && logs.Logs[order[k]].Category == category; ++k) {
      const CheckLog& l = logs.Logs[order[k]];
      const LogResult& r = result.Logs[order[k]];
      out += "<tr><td>" + std::to_string(r.Rank) + "</td><td class=\"call\"><a href=\"logs/" +
             HtmlText(UrlSegment(SafeFileName(l.Call))) + ".html\">" + HtmlText(l.Call) + "</a></td>";
      const std::array<std::int64_t, 14> numbers = ResultNumbers(l, r);
      for (const std::int64_t n : numbers) out += "<td>" + std::to_string(n) + "</td>";
      out += "</tr>\n";
    }
    out += "</tbody></table>\n";
  }
  out += "<script>" + Text(kSortScript) + "</script>\n</body></html>\n";
  return out;
}

Text LogPage(const ContestLogs& logs, std::uint32_t log, std::string_view report) {
  const CheckLog& l = logs.Logs[log];
  // QSOs per hour and band: [band][hour] = {counted, removed}.
  std::int64_t first = INT64_MAX;
  for (std::uint32_t i = l.First; i < l.First + l.Count; ++i)
    if (logs.Qsos[i].time != kNoTime) first = std::min<std::int64_t>(first, logs.Qsos[i].time / 60);
  if (first == INT64_MAX) first = 0;       // no QSO with a time: no chart, and no first hour to name
  constexpr std::int64_t kMaxHours = 168;  // a week: a wrong date beyond it is left out of the chart
  std::map<std::pair<int, Text>, std::vector<std::pair<int, int>>> lanes;
  std::vector<std::vector<std::pair<int, int>>*> laneOfBand(logs.Bands.Size(), nullptr);
  std::int64_t hours = 0, outside = 0;
  for (std::uint32_t i = l.First; i < l.First + l.Count; ++i) {
    const CheckQso& q = logs.Qsos[i];
    if (q.time == kNoTime || q.time / 60 - first >= kMaxHours) {
      ++outside;
      continue;
    }
    const size_t h = static_cast<size_t>(q.time / 60 - first);
    hours = std::max(hours, static_cast<std::int64_t>(h) + 1);
    std::vector<std::pair<int, int>>*& known = laneOfBand[logs.BandModes[q.bandMode].Band];
    if (known == nullptr) {
      const std::string_view band = logs.BandText(q);
      known = &lanes[{BandOrder(band), Text(band)}];
    }
    auto& lane = *known;
    if (lane.size() < h + 1) lane.resize(h + 1);
    (Counts(q.status) ? lane[h].first : lane[h].second) += 1;
  }
  int peak = 1;
  for (const auto& [key, lane] : lanes)
    for (const auto& [counted, removed] : lane) peak = std::max(peak, counted + removed);

  constexpr int kLeft = 48, kBar = 6, kLane = 60, kTop = 10;
  const std::int64_t width = kLeft + std::max<std::int64_t>(hours, 1) * kBar + 10;
  const std::int64_t height = kTop + static_cast<std::int64_t>(lanes.size()) * kLane + 24;
  Text svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) + "\" height=\"" +
             std::to_string(height) + "\" role=\"img\" aria-label=\"QSOs per hour per band\">";
  int laneNo = 0;
  for (const auto& [key, lane] : lanes) {
    const int base = kTop + (laneNo + 1) * kLane - 6;
    svg += "<text x=\"2\" y=\"" + std::to_string(base - kLane / 2) + "\" font-size=\"12\">" + HtmlText(key.second) +
           " MHz</text>";
    svg += "<line x1=\"" + std::to_string(kLeft) + "\" y1=\"" + std::to_string(base) + "\" x2=\"" +
           std::to_string(width - 10) + "\" y2=\"" + std::to_string(base) + "\" stroke=\"#999\"/>";
    // One path per colour and band: a bar per hour, drawn as a closed rectangle of the path.
    Text counted, removed;
    int totalCounted = 0, totalRemoved = 0;
    for (size_t h = 0; h < lane.size(); ++h) {
      const auto [c, rm] = lane[h];
      totalCounted += c;
      totalRemoved += rm;
      const int hc = c > 0 ? std::max(c * (kLane - 12) / peak, 1) : 0;
      const int hr = rm > 0 ? std::max(rm * (kLane - 12) / peak, 1) : 0;
      const Text x = std::to_string(kLeft + static_cast<int>(h) * kBar);
      if (hc > 0)
        counted += "M" + x + " " + std::to_string(base - hc) + "h" + std::to_string(kBar - 1) + "v" +
                   std::to_string(hc) + "h-" + std::to_string(kBar - 1) + "z";
      if (hr > 0)
        removed += "M" + x + " " + std::to_string(base - hc - hr) + "h" + std::to_string(kBar - 1) + "v" +
                   std::to_string(hr) + "h-" + std::to_string(kBar - 1) + "z";
    }
    const Text title = "<title>" + HtmlText(key.second) + " MHz: " + std::to_string(totalCounted) + " counted, " +
                       std::to_string(totalRemoved) + " removed</title>";
    if (!counted.empty()) svg += "<path class=\"counted\" d=\"" + counted + "\">" + title + "</path>";
    if (!removed.empty()) svg += "<path class=\"removed\" d=\"" + removed + "\">" + title + "</path>";
    ++laneNo;
  }
  svg += "<text x=\"" + std::to_string(kLeft) + "\" y=\"" + std::to_string(height - 6) +
         "\" font-size=\"11\">hours from " + HtmlText(MinuteText(static_cast<std::int32_t>(first * 60))) +
         " UTC; green counted, red removed</text></svg>";

  Text out = Head(l.Call + ": log check", "");
  out += "<p><a href=\"../index.html\">All results</a></p>\n<h1>" + HtmlText(l.Call) + "</h1>\n";
  out += "<h2>QSOs per hour per band</h2>\n";
  if (lanes.empty()) out += "<p>No QSO with a time.</p>\n";
  else out += svg + "\n";
  if (outside > 0) out += "<p>" + std::to_string(outside) + " QSOs without a time in that week are not shown.</p>\n";
  out += "<h2>Report</h2>\n<pre id=\"report\">" + HtmlText(report) + "</pre>\n</body></html>\n";
  return out;
}

}  // namespace vdx::check
