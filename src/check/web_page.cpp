#include "check/web_page.h"

#include <utility>

#include "check/file_names.h"
#include "check/hour_chart.h"
#include "check/html_writer.h"
#include "check/page_assets.h"
#include "check/result_columns.h"
#include "check/results.h"

namespace vdx::check {
namespace {

void Head(HtmlWriter& html, std::string_view title) {
  html.Doctype().Newline().Open("html", {{"lang", "en"}}).Open("head").Void("meta", {{"charset", "utf-8"}});
  html.Element("title", title).Open("style").Raw(Markup(ResultsStyleSheet())).Close("style");
  html.Close("head").Open("body").Newline();
}

void Foot(HtmlWriter& html) { html.Close("body").Close("html").Newline(); }

// The column the page makes a table per value of, under its value as a heading: none, or one.
const ResultColumn* GroupColumn() {
  for (const ResultColumn& c : ResultColumns())
    if (c.Page == PageCell::Heading) return &c;
  return nullptr;
}

std::string_view GroupOf(const ResultColumn* group, const ResultRow& row) {
  return group == nullptr ? std::string_view() : group->TextOf(row);
}

void Cell(HtmlWriter& html, const ResultColumn& c, const ResultRow& row) {
  if (!c.GivenIn(row)) {
    html.Element("td", "");
    return;
  }
  if (c.Kind == ColumnKind::Number) {
    html.Open("td").Number(c.NumberOf(row)).Close("td");
    return;
  }
  const std::string_view text = c.TextOf(row);
  if (c.Page == PageCell::LogLink) {
    const Text href = "logs/" + UrlSegment(SafeFileName(row.Log.Call)) + ".html";
    html.Open("td", {{"class", c.Name}}).Element("a", text, {{"href", href}}).Close("td");
  } else {
    html.Element("td", text, {{"class", c.Name}});
  }
}

// The path of a chart's bars: a closed rectangle each.
Text BarsPath(const std::vector<ChartBar>& bars) {
  Text d;
  for (const ChartBar& b : bars)
    d += "M" + std::to_string(b.X) + " " + std::to_string(b.Y) + "h" + std::to_string(b.Width) + "v" +
         std::to_string(b.Height) + "h-" + std::to_string(b.Width) + "z";
  return d;
}

void Chart(HtmlWriter& html, const HourCounts& counts) {
  const ChartLayout chart = LayOutChart(counts);
  html.Open("svg", {{"xmlns", "http://www.w3.org/2000/svg"},
                    {"width", chart.Width},
                    {"height", chart.Height},
                    {"role", "img"},
                    {"aria-label", "QSOs per hour per band"}});
  for (size_t n = 0; n < chart.Lanes.size(); ++n) {
    const ChartLane& lane = chart.Lanes[n];
    const Text band = counts.Lanes[n].Band + " MHz";
    html.Element("text", band, {{"x", 2}, {"y", lane.LabelY}, {"font-size", 12}});
    html.Empty(
        "line",
        {{"x1", chart.AxisLeft}, {"y1", lane.BaseY}, {"x2", chart.AxisRight}, {"y2", lane.BaseY}, {"stroke", "#999"}});
    const Text title =
        band + ": " + std::to_string(lane.TotalCounted) + " counted, " + std::to_string(lane.TotalRemoved) + " removed";
    // One path per colour and band, a rectangle of it per hour: a page of thousands of QSOs stays small.
    if (!lane.Counted.empty())
      html.Open("path", {{"class", "counted"}, {"d", BarsPath(lane.Counted)}}).Element("title", title).Close("path");
    if (!lane.Removed.empty())
      html.Open("path", {{"class", "removed"}, {"d", BarsPath(lane.Removed)}}).Element("title", title).Close("path");
  }
  html.Element("text", "hours from " + MinuteText(counts.FirstHour) + " UTC; green counted, red removed",
               {{"x", chart.AxisLeft}, {"y", chart.FootY}, {"font-size", 11}});
  html.Close("svg");
}

}  // namespace

Text IndexPage(const ContestLogs& logs, const CheckResult& result, const Ranking& ranking) {
  constexpr std::string_view kTitle = "Vondrel DX Contest: checked results";
  HtmlWriter html;
  Head(html, kTitle);
  html.Element("h1", kTitle).Newline();
  html.Element("p", std::to_string(result.LogCount) + " logs, " + std::to_string(result.Lines) +
                        " QSO lines. Click a column's heading to sort by it.")
      .Newline();
  const ResultColumn* group = GroupColumn();
  const std::vector<std::uint32_t>& order = ranking.Order;
  auto row = [&](size_t k) { return ResultRow{logs.Logs[order[k]], result.Logs[order[k]], ranking.Rank[order[k]]}; };
  for (size_t k = 0; k < order.size();) {
    const std::string_view value = GroupOf(group, row(k));
    if (group != nullptr) html.Element("h2", value).Newline();
    html.Open("table", {{"class", "results"}, {"data-category", value}}).Open("thead").Open("tr");
    for (const ResultColumn& c : ResultColumns())
      if (c.Page != PageCell::Heading) html.Element("th", c.Heading);
    html.Close("tr").Close("thead").Open("tbody").Newline();
    for (; k < order.size() && GroupOf(group, row(k)) == value; ++k) {
      html.Open("tr");
      for (const ResultColumn& c : ResultColumns())
        if (c.Page != PageCell::Heading) Cell(html, c, row(k));
      html.Close("tr").Newline();
    }
    html.Close("tbody").Close("table").Newline();
  }
  // The files a later one of the same callsign replaced, as superseded.csv lists them.
  bool anySuperseded = false;
  for (std::uint32_t i = 0; i < logs.Logs.size(); ++i) {
    const CheckLog& l = logs.Logs[i];
    if (l.Replaces.empty() || l.Superseded) continue;
    if (!std::exchange(anySuperseded, true))
      html.Element("h2", "Superseded files").Newline().Open("ul", {{"id", "superseded"}});
    html.Element("li", l.Call + ": " + SupersededText(logs, l)).Newline();
  }
  if (anySuperseded) html.Close("ul").Newline();
  html.Open("script").Raw(Markup(ResultsScript())).Close("script").Newline();
  Foot(html);
  return html.Take();
}

Text LogPage(const ContestLogs& logs, std::uint32_t log, std::string_view report) {
  const CheckLog& l = logs.Logs[log];
  const HourCounts counts = CountHours(logs, log);
  HtmlWriter html;
  Head(html, l.Call + ": log check");
  html.Open("p").Element("a", "All results", {{"href", "../index.html"}}).Close("p").Newline();
  html.Element("h1", l.Call).Newline();
  html.Element("h2", "QSOs per hour per band").Newline();
  if (counts.Lanes.empty()) html.Element("p", "No QSO with a time.");
  else Chart(html, counts);
  html.Newline();
  if (counts.Outside > 0)
    html.Element("p", std::to_string(counts.Outside) + " QSOs without a time in that week are not shown.").Newline();
  html.Element("h2", "Report").Newline();
  html.Element("pre", report, {{"id", "report"}}).Newline();
  Foot(html);
  return html.Take();
}

}  // namespace vdx::check
