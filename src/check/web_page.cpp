#include "check/web_page.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

#include "check/file_names.h"
#include "check/hour_chart.h"
#include "check/html_writer.h"
#include "check/log_report.h"
#include "check/page_assets.h"
#include "check/result_columns.h"
#include "check/results.h"

namespace vdx::check {

bool IsChecklog(const CheckLog& log) { return log.Checklog; }

namespace {

constexpr std::string_view kContest = "Vondrel DX Contest";

void Head(HtmlWriter& html, std::string_view title) {
  html.Doctype().Newline().Open("html", {{"lang", "en"}}).Open("head").Void("meta", {{"charset", "utf-8"}});
  html.Void("meta", {{"name", "viewport"}, {"content", "width=device-width, initial-scale=1"}});
  html.Element("title", title).Open("style").Raw(Markup(ResultsStyleSheet())).Close("style");
  html.Close("head").Open("body").Newline();
}

void Foot(HtmlWriter& html) { html.Close("body").Close("html").Newline(); }

Text LogHref(const CheckLog& l) { return "logs/" + UrlSegment(SafeFileName(l.Call)) + ".html"; }
Text ReportHref(const CheckLog& l) { return "reports/" + UrlSegment(SafeFileName(l.Call)) + ".txt"; }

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
    html.Open("td", {{"class", c.Name}}).Element("a", text, {{"href", LogHref(row.Log)}}).Close("td");
  } else {
    html.Element("td", text, {{"class", c.Name}});
  }
}

// A row of the page's own tables (the standings overall and by place, the checklogs): a log with
// its place in the table, 0 for none.
struct Standing {
  std::uint32_t Log;
  int Place;
};

struct PageColumn {
  std::string_view Heading;
  void (*Write)(HtmlWriter&, const CheckLog&, const LogResult&, int place);
};

void NumberCell(HtmlWriter& html, std::int64_t n) { html.Open("td").Number(n).Close("td"); }

constexpr PageColumn kPlace{"Place", [](HtmlWriter& h, const CheckLog&, const LogResult&, int place) {
                              if (place > 0) NumberCell(h, place);
                              else h.Element("td", "");
                            }};
constexpr PageColumn kCall{"Call", [](HtmlWriter& h, const CheckLog& l, const LogResult&, int) {
                             h.Open("td", {{"class", "call"}}).Element("a", l.Call, {{"href", LogHref(l)}}).Close("td");
                           }};
constexpr PageColumn kCategory{"Category", [](HtmlWriter& h, const CheckLog& l, const LogResult&, int) {
                                 h.Element("td", l.Category, {{"class", "category"}});
                               }};
constexpr PageColumn kCountry{"Country", [](HtmlWriter& h, const CheckLog&, const LogResult& r, int) {
                                h.Element("td", r.Country, {{"class", "country"}});
                              }};
constexpr PageColumn kQsos{"QSOs",
                           [](HtmlWriter& h, const CheckLog& l, const LogResult&, int) { NumberCell(h, l.Claimed()); }};
constexpr PageColumn kValid{"Valid",
                            [](HtmlWriter& h, const CheckLog&, const LogResult& r, int) { NumberCell(h, r.Valid()); }};
constexpr PageColumn kScore{
    "Score", [](HtmlWriter& h, const CheckLog&, const LogResult& r, int) { NumberCell(h, r.Checked.Score()); }};
constexpr PageColumn kReport{"Report", [](HtmlWriter& h, const CheckLog& l, const LogResult&, int) {
                               h.Open("td").Element("a", "text", {{"href", ReportHref(l)}}).Close("td");
                             }};

constexpr std::array kStandingColumns = {kPlace, kCall, kCategory, kCountry, kQsos, kValid, kScore};
constexpr std::array kOverallColumns = {kPlace, kCall, kCategory, kCountry, kQsos, kValid, kScore, kReport};
constexpr std::array kChecklogColumns = {kCall, kCountry, kQsos, kValid, kReport};

// A table in its group: the heading (none when empty), the table, scrolling sideways on a narrow
// screen.
void OpenGroup(HtmlWriter& html, std::string_view group, std::string_view heading) {
  html.Open("div", {{"class", "group"}});
  if (!heading.empty()) html.Element("h3", heading);
  html.Open("div", {{"class", "scroll"}}).Open("table", {{"class", "results"}, {"data-group", group}});
}

void CloseGroup(HtmlWriter& html) { html.Close("table").Close("div").Close("div").Newline(); }

template <size_t N>
void StandingsTable(HtmlWriter& html, const ContestLogs& logs, const CheckResult& result, std::string_view group,
                    std::string_view heading, const std::vector<Standing>& rows,
                    const std::array<PageColumn, N>& columns) {
  OpenGroup(html, group, heading);
  html.Open("thead").Open("tr");
  for (const PageColumn& c : columns) html.Element("th", c.Heading);
  html.Close("tr").Close("thead").Open("tbody").Newline();
  for (const Standing& s : rows) {
    html.Open("tr");
    for (const PageColumn& c : columns) c.Write(html, logs.Logs[s.Log], result.Logs[s.Log], s.Place);
    html.Close("tr").Newline();
  }
  html.Close("tbody");
  CloseGroup(html);
}

// The logs by checked score, the best first (callsign on a tie), each with its place: equal
// scores share one, and the next counts every log above it (1, 1, 3).
std::vector<Standing> Ranked(const ContestLogs& logs, const CheckResult& result, std::vector<std::uint32_t> members) {
  std::sort(members.begin(), members.end(), [&](std::uint32_t a, std::uint32_t b) {
    const std::int64_t sa = result.Logs[a].Checked.Score(), sb = result.Logs[b].Checked.Score();
    return sa != sb ? sa > sb : logs.Logs[a].Call < logs.Logs[b].Call;
  });
  std::vector<Standing> out;
  for (size_t k = 0; k < members.size(); ++k) {
    const bool tie = k > 0 && result.Logs[members[k]].Checked.Score() == result.Logs[members[k - 1]].Checked.Score();
    out.push_back({members[k], tie ? out.back().Place : static_cast<int>(k + 1)});
  }
  return out;
}

std::string_view ContinentName(std::string_view code) {
  static constexpr std::pair<std::string_view, std::string_view> kNames[] = {
      {"AF", "Africa"},        {"AN", "Antarctica"},    {"AS", "Asia"},   {"EU", "Europe"},
      {"NA", "North America"}, {"SA", "South America"}, {"OC", "Oceania"}};
  for (const auto& [c, name] : kNames)
    if (c == code) return name;
  return code;
}

// One table per value of a log's place (continent, country, oblast), the values in order of
// their headings; logs of no value (empty) last, under `none`.
void PlaceTables(HtmlWriter& html, const ContestLogs& logs, const CheckResult& result,
                 const std::vector<std::uint32_t>& ranked, std::string_view group, std::string_view none,
                 Text (*heading)(const LogResult&)) {
  std::map<std::pair<bool, Text>, std::vector<std::uint32_t>> byValue;
  for (const std::uint32_t log : ranked) {
    const Text h = heading(result.Logs[log]);
    if (!h.empty() || !none.empty()) byValue[{h.empty(), h.empty() ? Text(none) : h}].push_back(log);
  }
  for (auto& [key, members] : byValue)
    StandingsTable(html, logs, result, group, key.second, Ranked(logs, result, std::move(members)), kStandingColumns);
}

void Section(HtmlWriter& html, std::string_view id, std::string_view title) {
  html.Open("section", {{"id", id}}).Element("h2", title).Newline();
}

}  // namespace

Text IndexPage(const ContestLogs& logs, const CheckResult& result, const Ranking& ranking) {
  const Text title = Text(kContest) + ": checked results";
  HtmlWriter html;
  Head(html, title);
  html.Element("h1", title).Newline();
  html.Element("p", std::to_string(result.LogCount) + " logs, " + std::to_string(result.Lines) +
                        " QSO lines. Click a column's heading to sort by it; a callsign opens the log's page.")
      .Newline();
  html.Open("p", {{"class", "files"}}).Text("Data: ");
  html.Element("a", "results.csv", {{"href", "results.csv"}}).Text(" · ");
  html.Element("a", "results.json", {{"href", "results.json"}}).Text(" · ");
  html.Element("a", "qsos.csv", {{"href", "qsos.csv"}}).Text(" (every QSO line with its status)");
  html.Close("p").Newline();

  std::vector<std::uint32_t> ranked, checklogs;
  // A kept log without a rank is a checklog too, where the ranking leaves them unranked.
  for (const std::uint32_t log : ranking.Order)
    (IsChecklog(logs.Logs[log]) || ranking.Rank[log] == 0 ? checklogs : ranked).push_back(log);
  bool anyOblast = false;
  for (const std::uint32_t log : ranked) anyOblast |= !result.Logs[log].Domestic.empty();

  html.Open("nav", {{"class", "sections"}});
  html.Element("a", "Overall", {{"href", "#overall"}}).Text(" ");
  html.Element("a", "Categories", {{"href", "#categories"}}).Text(" ");
  html.Element("a", "Continents", {{"href", "#continents"}}).Text(" ");
  html.Element("a", "Countries", {{"href", "#countries"}}).Text(" ");
  if (anyOblast) html.Element("a", "Oblasts", {{"href", "#oblasts"}}).Text(" ");
  if (!checklogs.empty()) html.Element("a", "Checklogs", {{"href", "#checklogs"}});
  html.Close("nav").Newline();
  html.Open("p", {{"class", "search"}})
      .Element("label", "Find a callsign ", {{"for", "call-search"}})
      .Void("input", {{"type", "search"}, {"id", "call-search"}, {"placeholder", "UT0ZZ"}, {"autocomplete", "off"}})
      .Text(" ")
      .Element("span", "", {{"id", "search-count"}})
      .Close("p")
      .Newline();

  Section(html, "overall", "Overall");
  StandingsTable(html, logs, result, "overall", "", Ranked(logs, result, ranked), kOverallColumns);
  html.Close("section").Newline();

  // The official standings: the ranking's order and ranks, every result column.
  Section(html, "categories", "By category");
  const ResultColumn* group = GroupColumn();
  auto row = [&](std::uint32_t log) { return ResultRow{logs.Logs[log], result.Logs[log], ranking.Rank[log]}; };
  for (size_t k = 0; k < ranked.size();) {
    const std::string_view value = GroupOf(group, row(ranked[k]));
    html.Open("div", {{"class", "group"}});
    if (group != nullptr) html.Element("h3", value);
    html.Open("div", {{"class", "scroll"}})
        .Open("table", {{"class", "results"}, {"data-group", "category"}, {"data-category", value}})
        .Open("thead")
        .Open("tr");
    for (const ResultColumn& c : ResultColumns())
      if (c.Page != PageCell::Heading) html.Element("th", c.Heading);
    html.Close("tr").Close("thead").Open("tbody").Newline();
    for (; k < ranked.size() && GroupOf(group, row(ranked[k])) == value; ++k) {
      html.Open("tr");
      for (const ResultColumn& c : ResultColumns())
        if (c.Page != PageCell::Heading) Cell(html, c, row(ranked[k]));
      html.Close("tr").Newline();
    }
    html.Close("tbody");
    CloseGroup(html);
  }
  html.Close("section").Newline();

  Section(html, "continents", "By continent");
  PlaceTables(html, logs, result, ranked, "continent", "Continent not known",
              [](const LogResult& r) { return Text(ContinentName(r.Continent)); });
  html.Close("section").Newline();
  Section(html, "countries", "By DXCC country");
  PlaceTables(html, logs, result, ranked, "country", "Country not known",
              [](const LogResult& r) { return r.Country.empty() ? Text() : r.Country + " (" + r.DxccPrefix + ")"; });
  html.Close("section").Newline();
  if (anyOblast) {
    Section(html, "oblasts", "By oblast");
    html.Element("p", "Stations of the home country, by the oblast they sent as the check found it.").Newline();
    PlaceTables(html, logs, result, ranked, "oblast", "", [](const LogResult& r) { return r.Domestic; });
    html.Close("section").Newline();
  }
  if (!checklogs.empty()) {
    Section(html, "checklogs", "Checklogs");
    html.Element("p", "Sent for the check and matched like any log; not ranked.").Newline();
    std::vector<Standing> rows;
    for (const std::uint32_t log : checklogs) rows.push_back({log, 0});
    StandingsTable(html, logs, result, "checklog", "", rows, kChecklogColumns);
    html.Close("section").Newline();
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

namespace {

// The path of a chart's bars: a closed rectangle each.
Text BarsPath(const std::vector<ChartBar>& bars) {
  Text d;
  for (const ChartBar& b : bars)
    d += "M" + std::to_string(b.X) + " " + std::to_string(b.Y) + "h" + std::to_string(b.Width) + "v" +
         std::to_string(b.Height) + "h-" + std::to_string(b.Width) + "z";
  return d;
}

void Chart(HtmlWriter& html, const HourCounts& counts, int clockOffset) {
  const ChartLayout chart = LayOutChart(counts);
  html.Open("svg", {{"xmlns", "http://www.w3.org/2000/svg"},
                    {"width", chart.Width},
                    {"height", chart.Height},
                    {"role", "img"},
                    {"aria-label", "QSOs per hour per band"}});
  // The legend.
  const int lx = chart.AxisLeft, ly = chart.LegendY;
  html.Empty("rect", {{"class", "counted legend"}, {"x", lx}, {"y", ly - 9}, {"width", 10}, {"height", 10}});
  html.Element("text", "counted", {{"x", lx + 14}, {"y", ly}, {"font-size", 12}});
  html.Empty("rect", {{"class", "removed legend"}, {"x", lx + 80}, {"y", ly - 9}, {"width", 10}, {"height", 10}});
  html.Element("text", "removed (dupe, NIL, busted, out of period)", {{"x", lx + 94}, {"y", ly}, {"font-size", 12}});
  // A light line up from every labelled hour, so that a bar's hour reads across the lanes.
  Text grid, ticks;
  const int top = chart.Lanes.empty() ? chart.TimeAxisY : chart.Lanes.front().TopY;
  for (const ChartTick& t : chart.Ticks) {
    const Text x = std::to_string(t.X);
    if (!t.Label.empty()) grid += "M" + x + " " + std::to_string(top) + "V" + std::to_string(chart.TimeAxisY);
    ticks += "M" + x + " " + std::to_string(chart.TimeAxisY) + "v" + (t.Label.empty() ? "3" : "6");
  }
  if (!grid.empty()) html.Empty("path", {{"class", "grid"}, {"d", grid}});
  for (size_t n = 0; n < chart.Lanes.size(); ++n) {
    const ChartLane& lane = chart.Lanes[n];
    const Text band = counts.Lanes[n].Band + " MHz";
    html.Element("text", band, {{"x", 2}, {"y", lane.LabelY}, {"font-size", 12}});
    // The count axis: 0 at the base, the chart's peak at the top.
    html.Empty("path", {{"class", "axis"},
                        {"d", "M" + std::to_string(chart.AxisLeft - 3) + " " + std::to_string(lane.TopY) + "h3V" +
                                  std::to_string(lane.BaseY) + "H" + std::to_string(chart.AxisRight)}});
    html.Element("text", std::to_string(chart.Peak),
                 {{"x", chart.AxisLeft - 5}, {"y", lane.TopY + 4}, {"font-size", 10}, {"text-anchor", "end"}});
    const Text title =
        band + ": " + std::to_string(lane.TotalCounted) + " counted, " + std::to_string(lane.TotalRemoved) + " removed";
    // One path per colour and band, a rectangle of it per hour: a page of thousands of QSOs stays small.
    if (!lane.Counted.empty())
      html.Open("path", {{"class", "counted"}, {"d", BarsPath(lane.Counted)}}).Element("title", title).Close("path");
    if (!lane.Removed.empty())
      html.Open("path", {{"class", "removed"}, {"d", BarsPath(lane.Removed)}}).Element("title", title).Close("path");
  }
  // The time axis: a tick per hour, the hour (UTC) under every few.
  html.Empty("path", {{"class", "axis"},
                      {"d", "M" + std::to_string(chart.AxisLeft) + " " + std::to_string(chart.TimeAxisY) + "H" +
                                std::to_string(chart.AxisRight) + ticks}});
  for (const ChartTick& t : chart.Ticks)
    if (!t.Label.empty())
      html.Element(
          "text", t.Label,
          {{"class", "tick"}, {"x", t.X}, {"y", chart.TimeAxisY + 18}, {"font-size", 10}, {"text-anchor", "middle"}});
  Text caption = "UTC hours from " + MinuteText(counts.FirstHour) + ", the contest's start";
  if (clockOffset != 0) caption += "; times corrected for the clock, " + OffsetShort(clockOffset);
  html.Element("text", caption, {{"x", chart.AxisLeft}, {"y", chart.FootY}, {"font-size", 11}});
  html.Close("svg");
}

// The log's lines per band and status, the bands in the chart's order; the last row all bands.
struct BandRow {
  Text Band;
  std::array<std::int64_t, kStatusCount> ByStatus{};
  std::int64_t Lines = 0;
};

std::vector<BandRow> BandRows(const ContestLogs& logs, const CheckLog& l) {
  std::map<std::pair<int, Text>, BandRow> bands;
  BandRow all{"All bands"};
  for (std::uint32_t i = l.First; i < l.First + l.Count; ++i) {
    const CheckQso& q = logs.Qsos[i];
    if (q.status == Status::Struck) continue;  // no line claimed
    const std::string_view text = logs.BandText(q);
    BandRow& b = bands[{BandOrder(text), Text(text)}];
    for (BandRow* r : {&b, &all}) {
      ++r->ByStatus[static_cast<int>(q.status)];
      ++r->Lines;
    }
  }
  std::vector<BandRow> out;
  for (auto& [key, row] : bands) {
    row.Band = key.second.empty() ? Text("no band") : key.second + " MHz";
    out.push_back(std::move(row));
  }
  if (out.size() != 1) out.push_back(std::move(all));
  return out;
}

void BandTable(HtmlWriter& html, const ContestLogs& logs, const CheckLog& l) {
  static constexpr std::pair<std::string_view, Status> kRemoved[] = {{"Dupe", Status::Dupe},
                                                                     {"NIL", Status::Nil},
                                                                     {"Busted call", Status::BustedCall},
                                                                     {"Busted exch", Status::BustedExch},
                                                                     {"Out of period", Status::OutOfPeriod}};
  html.Open("div", {{"class", "scroll"}}).Open("table", {{"class", "bands"}}).Open("thead").Open("tr");
  for (const std::string_view h : {"Band", "QSO lines", "Counted", "Removed"}) html.Element("th", h);
  for (const auto& [h, s] : kRemoved) html.Element("th", h);
  html.Close("tr").Close("thead").Open("tbody").Newline();
  for (const BandRow& b : BandRows(logs, l)) {
    std::int64_t counted = 0;
    for (int s = 0; s < kStatusCount; ++s)
      if (Counts(static_cast<Status>(s))) counted += b.ByStatus[s];
    html.Open("tr").Element("td", b.Band, {{"class", "band"}});
    for (const std::int64_t n : {b.Lines, counted, b.Lines - counted}) NumberCell(html, n);
    for (const auto& [h, s] : kRemoved) NumberCell(html, b.ByStatus[static_cast<int>(s)]);
    html.Close("tr").Newline();
  }
  html.Close("tbody").Close("table").Close("div").Newline();
}

}  // namespace

Text LogPage(const ContestLogs& logs, const CheckResult& result, const Ranking& ranking, std::uint32_t log,
             std::string_view report) {
  const CheckLog& l = logs.Logs[log];
  const LogResult& r = result.Logs[log];
  const HourCounts counts = CountHours(logs, result, log);
  HtmlWriter html;
  Head(html, l.Call + ": log check");
  html.Open("p", {{"class", "files"}})
      .Element("a", "All results", {{"href", "../index.html"}})
      .Text(" · ")
      .Element("a", "Report as text", {{"href", "../" + ReportHref(l)}})
      .Close("p")
      .Newline();
  html.Element("h1", l.Call).Newline();
  const int rank = log < ranking.Rank.size() ? ranking.Rank[log] : 0;
  Text standing =
      IsChecklog(l) || rank == 0 ? Text("Checklog, not ranked") : "Place " + std::to_string(rank) + " in " + l.Category;
  Text where = r.Country.empty() ? Text("country not known") : r.Country + " (" + r.DxccPrefix + ")";
  if (!r.Continent.empty()) where += ", " + Text(ContinentName(r.Continent));
  if (!r.Domestic.empty()) where += ", oblast " + r.Domestic;
  html.Open("ul", {{"class", "summary"}});
  html.Element("li", standing);
  html.Element("li", "Checked score " + std::to_string(r.Checked.Score()) + " (claimed " +
                         std::to_string(r.Claimed.Score()) + ")");
  html.Element("li", where);
  html.Close("ul").Newline();
  html.Element("h2", "Per band").Newline();
  BandTable(html, logs, l);
  html.Element("h2", "QSOs per hour per band").Newline();
  if (counts.Lanes.empty()) {
    html.Element("p", "No QSO with a time in the contest's hours.");
  } else {
    html.Open("div", {{"class", "scroll"}});
    Chart(html, counts, r.ClockOffset);
    html.Close("div");
  }
  html.Newline();
  if (counts.Outside > 0 && !counts.Lanes.empty())
    html.Element("p", std::to_string(counts.Outside) + " QSO lines without a time in the chart's hours are not shown.")
        .Newline();
  html.Element("h2", "Report").Newline();
  html.Element("pre", report, {{"id", "report"}}).Newline();
  Foot(html);
  return html.Take();
}

}  // namespace vdx::check
