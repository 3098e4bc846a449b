// The check's published results: results.csv and results.json byte for byte as a contest of
// tests/data/check-results gave them before; the column table that makes the CSV header, the JSON
// keys and the page's headings alike; the ranking; the chart's geometry; and the HTML writer and
// pages keeping every text of a log as text.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "base/escape.h"
#include "check/contest_check.h"
#include "check/file_names.h"
#include "check/hour_chart.h"
#include "check/html_writer.h"
#include "check/page_assets.h"
#include "check/ranking.h"
#include "check/result_columns.h"
#include "check/web_page.h"
#include "check_logs.h"
#include "logs/cty_file.h"
#include "sqlite_fixture.h"
#include "tool_run.h"

namespace vdx::check {
namespace {

namespace fs = std::filesystem;
using sqlitetest::TempFolder;
using test::ReadWhole;
using test::ShellQuote;

// A CSV text's records, quoted cells unquoted.
std::vector<std::vector<std::string>> CsvRecords(const std::string& text) {
  std::vector<std::vector<std::string>> rows(1, std::vector<std::string>(1));
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') rows.back().back() += text[++i];
      else if (c == '"') quoted = false;
      else rows.back().back() += c;
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      rows.back().emplace_back();
    } else if (c == '\n') {
      rows.emplace_back(1);
    } else {
      rows.back().back() += c;
    }
  }
  if (rows.back() == std::vector<std::string>(1)) rows.pop_back();
  return rows;
}

std::vector<std::string> All(const std::string& text, const std::regex& re, int group = 1) {
  std::vector<std::string> out;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
    out.push_back((*it)[group].str());
  return out;
}

#ifdef VDX_SCORE_BIN
// The contest of tests/data/check-results checked once: logs of every category and status, a clock
// offset, a tie, a log replaced by one received later (by the order list, whatever the files' times), texts a
// spreadsheet would run, a code page byte and markup in a callsign and a category.
class CheckedContest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new TempFolder;
    const fs::path data = fs::path(VDX_SOURCE_DIR) / "tests/data/check-results";
    const std::string cmd = ShellQuote(VDX_SCORE_BIN) + " check " + ShellQuote((data / "logs").string()) + " --out " +
                            ShellQuote(Out().string()) + " --period 2026-03-21T12:00 2026-03-22T12:00 --order " +
                            ShellQuote((data / "received.txt").string()) + " >/dev/null 2>&1";
    status_ = std::system(cmd.c_str());
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }
  static fs::path Out() { return folder_->Path() / "results"; }
  static fs::path Golden() { return fs::path(VDX_SOURCE_DIR) / "tests/data/check-results"; }
  static inline TempFolder* folder_ = nullptr;
  static inline int status_ = -1;
};

TEST_F(CheckedContest, ResultsAreTheGoldenBytes) {
  // Status 2: one hostile line has no band and is skipped.
  ASSERT_TRUE(WIFEXITED(status_) && WEXITSTATUS(status_) == 2) << status_;
  for (const char* f : {"results.csv", "results.json"}) EXPECT_EQ(ReadWhole(Out() / f), ReadWhole(Golden() / f)) << f;
}

TEST_F(CheckedContest, TheColumnTableMakesTheCsvTheJsonAndThePage) {
  const auto columns = ResultColumns();
  std::vector<std::string> names, headings;
  for (const ResultColumn& c : columns) {
    names.emplace_back(c.Name);
    if (c.Page != PageCell::Heading) headings.emplace_back(c.Heading);
    EXPECT_TRUE(std::regex_match(names.back(), std::regex("[a-z][a-z_]*"))) << c.Name;
    EXPECT_EQ(c.Kind == ColumnKind::Number, c.NumberOf != nullptr) << c.Name;
    EXPECT_EQ(c.Kind == ColumnKind::Text, c.TextOf != nullptr) << c.Name;
  }

  const auto csv = CsvRecords(ReadWhole(Out() / "results.csv"));
  ASSERT_GT(csv.size(), 30u);
  EXPECT_EQ(csv[0], names);

  // Every object: the keys in the table's order, the numbers those of the CSV's row.
  const std::string json = ReadWhole(Out() / "results.json");
  const std::regex object(R"(\n  \{(.*)\})"), pair(R"re("([a-z_]+)": (-?[0-9]+|"(?:[^"\\]|\\.)*"))re");
  const std::vector<std::string> objects = All(json, object);
  ASSERT_EQ(objects.size(), csv.size() - 1);
  for (size_t k = 0; k < objects.size(); ++k) {
    EXPECT_EQ(All(objects[k], pair, 1), names) << objects[k];
    const std::vector<std::string> values = All(objects[k], pair, 2);
    ASSERT_EQ(values.size(), columns.size());
    for (size_t n = 0; n < columns.size(); ++n)
      if (columns[n].Kind == ColumnKind::Number) {
        EXPECT_EQ(values[n], csv[k + 1][n]) << names[n] << " " << k;
      }
  }

  // The page's tables by category: each one's headings, a cell per heading in each row, a row per
  // log (no checklog in this contest).
  const std::string page = ReadWhole(Out() / "index.html");
  std::vector<std::string> tables;
  for (const std::string& t : test::Pieces(page, "<table", "</table>"))
    if (t.substr(0, t.find('>')).find("data-group=\"category\"") != std::string::npos) tables.push_back(t);
  ASSERT_FALSE(tables.empty());
  size_t rows = 0;
  for (const std::string& t : tables) {
    const std::vector<std::string> heads = All(t, std::regex("<thead><tr>(.*?)</tr></thead>"));
    ASSERT_EQ(heads.size(), 1u);
    EXPECT_EQ(All(heads[0], std::regex("<th>([^<]*)</th>")), headings);
    for (const std::string& r : All(t, std::regex("<tr>(<td.*?)</tr>"))) {
      ++rows;
      EXPECT_EQ(All(r, std::regex("<td[ >]"), 0).size(), headings.size()) << r;
    }
  }
  EXPECT_EQ(rows, csv.size() - 1);
}

// The calls of each table of a group on the page, by the table's heading (its h3, or "" for none).
std::map<std::string, std::vector<std::string>> TablesOf(const std::string& page, const std::string& group) {
  std::map<std::string, std::vector<std::string>> out;
  const std::regex call(R"(<td class="call"><a href="[^"]*">([^<]*)</a>)");
  const std::string table = "<div class=\"scroll\"><table class=\"results\" data-group=\"" + group + "\"";
  for (const std::string& g : test::Pieces(page, "<div class=\"group\">", "</table>")) {
    const size_t at = g.find(table);
    if (at == std::string::npos) continue;
    const std::string head = g.substr(0, at);  // the group's h3, if it has one
    out[test::Between(head, "<h3>", "</h3>")] = All(g.substr(at), call);
  }
  return out;
}

TEST_F(CheckedContest, ThePageStandsEachLogOnceOverallAndInEachGroup) {
  const std::string page = ReadWhole(Out() / "index.html");
  const auto csv = CsvRecords(ReadWhole(Out() / "results.csv"));
  // The category tables list every log once (the test above).
  std::multiset<std::string> calls;
  for (const auto& [heading, members] : TablesOf(page, "category")) calls.insert(members.begin(), members.end());
  ASSERT_EQ(calls.size(), csv.size() - 1);
  // Overall, continent and country: every ranked log once; oblast: the UR stations only.
  for (const char* group : {"overall", "continent", "country"}) {
    std::multiset<std::string> seen;
    for (const auto& [heading, members] : TablesOf(page, group)) seen.insert(members.begin(), members.end());
    EXPECT_EQ(seen, calls) << group;
  }
  const auto overall = TablesOf(page, "overall");
  ASSERT_EQ(overall.size(), 1u);
  EXPECT_EQ(overall.begin()->second.size(), calls.size());
  const auto continents = TablesOf(page, "continent");
  EXPECT_TRUE(continents.contains("Europe"));
  EXPECT_TRUE(continents.contains("North America"));
  const auto countries = TablesOf(page, "country");
  ASSERT_TRUE(countries.contains("Ukraine (UR)"));
  // The oblast as sent (UR2VTF's log says UR10) or as its partners decided it.
  const auto oblasts = TablesOf(page, "oblast");
  std::multiset<std::string> ur;
  for (const auto& [heading, members] : oblasts) {
    EXPECT_TRUE(std::regex_match(heading, std::regex("UR[0-9][0-9]"))) << heading;
    ur.insert(members.begin(), members.end());
  }
  const auto& ukraine = countries.at("Ukraine (UR)");
  EXPECT_EQ(ur, std::multiset<std::string>(ukraine.begin(), ukraine.end()));
  ASSERT_TRUE(oblasts.contains("UR10"));
  EXPECT_NE(std::find(oblasts.at("UR10").begin(), oblasts.at("UR10").end(), "UR2VTF"), oblasts.at("UR10").end());

  // Places: by checked score, equal scores sharing one; the overall table links every report.
  const std::regex placed(R"(<tr><td>([0-9]+)</td><td class="call">.*?<td>(-?[0-9]+)</td><td><a href="reports/)");
  const std::string table = page.substr(page.find("data-group=\"overall\""));
  int place = 0, last = -1;
  std::int64_t score = INT64_MAX;
  for (auto it = std::sregex_iterator(table.begin(), table.begin() + table.find("</table>"), placed);
       it != std::sregex_iterator(); ++it) {
    ++place;
    const int p = std::stoi((*it)[1]);
    const std::int64_t s = std::stoll((*it)[2]);
    EXPECT_LE(s, score);
    EXPECT_EQ(p, s == score ? last : place) << it->str();
    last = p, score = s;
  }
  EXPECT_EQ(static_cast<size_t>(place), calls.size());
  for (const char* file : {"results.csv", "results.json", "qsos.csv"})
    EXPECT_NE(page.find("href=\"" + std::string(file) + "\""), std::string::npos) << file;
}
#endif

// Logs of the given categories, calls and checked scores; a superseded log has a '~' before its call.
struct RankCase {
  std::string name;
  std::vector<std::tuple<std::string, std::string, int>> logs;  // category, call, score
  std::vector<std::string> order;
  std::vector<int> ranks;  // per log as given
};

TEST(Ranking, PlacesEachLogInItsCategory) {
  const std::vector<RankCase> cases = {
      {"by score, descending", {{"A", "DL1ZZZ", 5}, {"A", "DL2ZZZ", 9}}, {"DL2ZZZ", "DL1ZZZ"}, {2, 1}},
      {"categories by name, each ranked from 1",
       {{"B", "DL1ZZZ", 5}, {"A", "DL2ZZZ", 1}, {"B", "DL3ZZZ", 7}},
       {"DL2ZZZ", "DL3ZZZ", "DL1ZZZ"},
       {2, 1, 1}},
      {"a tie shares the rank, the callsign orders it, the next counts both",
       {{"A", "DL3ZZZ", 4}, {"A", "DL2ZZZ", 4}, {"A", "DL1ZZZ", 9}, {"A", "DL4ZZZ", 1}},
       {"DL1ZZZ", "DL2ZZZ", "DL3ZZZ", "DL4ZZZ"},
       {2, 2, 1, 4}},
      {"a replaced log has no rank and no row", {{"A", "~DL1ZZZ", 9}, {"A", "DL1ZZZ", 2}}, {"DL1ZZZ"}, {0, 1}},
      {"a score of 0 is ranked too", {{"A", "DL1ZZZ", 0}, {"A", "DL2ZZZ", 0}}, {"DL1ZZZ", "DL2ZZZ"}, {1, 1}},
  };
  for (const RankCase& c : cases) {
    ContestLogs logs;
    CheckResult result;
    for (const auto& [category, call, score] : c.logs) {
      CheckLog& l = logs.Logs.emplace_back();
      l.Superseded = call.starts_with('~');
      l.Call = l.Superseded ? call.substr(1) : call;
      l.Category = category;
      LogResult& r = result.Logs.emplace_back();
      r.Checked.Points = score;
      r.Checked.Dxcc = 1;
    }
    const Ranking ranking = RankLogs(logs, result);
    std::vector<std::string> order;
    for (const std::uint32_t i : ranking.Order) order.push_back(logs.Logs[i].Call);
    EXPECT_EQ(order, c.order) << c.name;
    EXPECT_EQ(ranking.Rank, c.ranks) << c.name;
  }
}

using Bars = std::vector<std::tuple<int, int, int, int>>;
Bars BarsOf(const std::vector<ChartBar>& v) {
  Bars out;
  for (const ChartBar& x : v) out.emplace_back(x.X, x.Y, x.Width, x.Height);
  return out;
}

std::vector<std::pair<int, std::string>> TicksOf(const ChartLayout& chart) {
  std::vector<std::pair<int, std::string>> out;
  for (const ChartTick& t : chart.Ticks) out.emplace_back(t.X, t.Label);
  return out;
}

// The chart's pixels: a 64 pixel margin for the labels, about 720 for the hours (6 to 24 an
// hour), 60 per lane, 28 above for the legend, 44 below for the time axis; at least the legend's
// width.
TEST(HourChart, LaysOutBarsStackedAndScaledToTheBusiestHour) {
  HourCounts counts;
  counts.FirstHour = MinutesOf("2026-03-21", "1200");
  counts.Hours = 3;
  counts.Lanes = {{"7", {{4, 0}, {0, 0}, {1, 1}}}, {"14", {{0, 0}, {0, 1}}}};
  const ChartLayout chart = LayOutChart(counts);
  EXPECT_EQ(chart.HourWidth, 24);
  EXPECT_EQ(chart.Width, 64 + 380 + 16);  // the legend is wider than three hours
  EXPECT_EQ(chart.Height, 28 + 2 * 60 + 44);
  EXPECT_EQ(chart.AxisLeft, 64);
  EXPECT_EQ(chart.AxisRight, 64 + 3 * 24);
  EXPECT_EQ(chart.TimeAxisY, 28 + 2 * 60);
  EXPECT_EQ(chart.FootY, chart.Height - 6);
  EXPECT_EQ(chart.Peak, 4);
  // An hour a tick, each labelled where there is room; the end's tick has none.
  using Ticks = std::vector<std::pair<int, std::string>>;
  EXPECT_EQ(TicksOf(chart), (Ticks{{64, "12"}, {88, "13"}, {112, "14"}, {136, ""}}));
  ASSERT_EQ(chart.Lanes.size(), 2u);
  const ChartLane &a = chart.Lanes[0], &b = chart.Lanes[1];
  EXPECT_EQ(a.BaseY, 82);
  EXPECT_EQ(b.BaseY, 142);
  EXPECT_EQ(a.TopY, 82 - 48);
  // The busiest hour (4) is the lane's height less 12; 1 of 4 is a quarter of it, and what was
  // removed stands on what counts.
  EXPECT_EQ(BarsOf(a.Counted), (Bars{{64, 82 - 48, 23, 48}, {112, 82 - 12, 23, 12}}));
  EXPECT_EQ(BarsOf(a.Removed), (Bars{{112, 82 - 24, 23, 12}}));
  EXPECT_EQ(BarsOf(b.Counted), Bars{});
  EXPECT_EQ(BarsOf(b.Removed), (Bars{{88, 142 - 12, 23, 12}}));
  EXPECT_EQ(a.TotalCounted, 5);
  EXPECT_EQ(a.TotalRemoved, 1);
  EXPECT_EQ(b.TotalRemoved, 1);

  // One QSO beside a busy hour is still a pixel high; no lane: the chart's least size.
  counts.Lanes = {{"7", {{500, 0}}}, {"14", {{1, 0}}}};
  EXPECT_EQ(BarsOf(LayOutChart(counts).Lanes[1].Counted), (Bars{{64, 142 - 1, 23, 1}}));
  const ChartLayout empty = LayOutChart(HourCounts{});
  EXPECT_EQ(empty.Height, 28 + 44);
  EXPECT_TRUE(empty.Lanes.empty());
}

TEST(HourChart, PutsAnHourAtOnePlaceOnEveryLogsChart) {
  // Two logs of a 48-hour contest: one on the air its first hour only, one its last.
  HourCounts early, late;
  early.FirstHour = late.FirstHour = MinutesOf("2026-03-21", "1200");
  early.Hours = late.Hours = 48;
  early.Lanes = {{"14", {{3, 0}}}};
  late.Lanes = {{"7", std::vector<HourCount>(48)}, {"14", std::vector<HourCount>(48)}};
  late.Lanes[1].Hours[47] = {2, 1};
  const ChartLayout a = LayOutChart(early), b = LayOutChart(late);
  EXPECT_EQ(a.HourWidth, 15);
  EXPECT_EQ(a.Width, b.Width);
  EXPECT_EQ(TicksOf(a), TicksOf(b));
  ASSERT_EQ(a.Ticks.size(), 49u);
  // Labels every second hour (two digits need 22 pixels), at the hour's left edge.
  EXPECT_EQ(a.Ticks[0].Label, "12");
  EXPECT_EQ(a.Ticks[1].Label, "");
  EXPECT_EQ(a.Ticks[12].Label, "00");
  EXPECT_EQ(a.Ticks[47].X, b.Lanes[1].Counted[0].X);
  EXPECT_EQ(a.Ticks[0].X, a.Lanes[0].Counted[0].X);

  // A start off the hour: ticks labelled with the minute, farther apart; a week at most 6 pixels an hour.
  early.FirstHour += 30;
  early.Hours = 24;
  const ChartLayout off = LayOutChart(early);
  EXPECT_EQ(off.Ticks[0].Label, "1230");
  EXPECT_EQ(off.Ticks[1].Label, "");
  EXPECT_EQ(off.Ticks[2].Label, "1430");
  early.Hours = kChartHours;
  EXPECT_EQ(LayOutChart(early).HourWidth, 6);
}

logs::FileQso Qso(const std::string& band, const std::string& date, const std::string& time) {
  logs::FileQso q;
  q.CallSign = "DL1ZZZ";
  q.Band = band;
  q.Mode = "CW";
  q.Date = date;
  q.Time = time;
  q.ReportReceived = "599 001";
  return q;
}

TEST(HourChart, CountsEachBandsHoursFromTheContestsStartAtCorrectedTimes) {
  ContestLogs logs;
  logs::LogRead read;
  // The log's clock is an hour ahead.
  read.Qsos = {Qso("14", "2026-03-21", "1359"), Qso("7", "2026-03-21", "1310"), Qso("14", "2026-03-21", "1530"),
               Qso("14", "2026-03-21", "1545"), Qso("7", "", ""),
               // the contest's last minute, the first after it, one before its start
               Qso("7", "2026-03-22", "1259"), Qso("7", "2026-03-22", "1300"), Qso("7", "2026-03-21", "1259")};
  logs.Add("UT0ZZ", "ut0zz.log", "SINGLE-OP ALL CW", read);
  logs.Qsos[3].status = Status::Dupe;
  CheckResult result;
  result.Logs.resize(1);
  result.Logs[0].ClockOffset = 60;
  result.Start = MinutesOf("2026-03-21", "1200");
  result.End = MinutesOf("2026-03-22", "1200");
  const HourCounts counts = CountHours(logs, result, 0);
  EXPECT_EQ(counts.FirstHour, result.Start);
  EXPECT_EQ(counts.Hours, 24);
  EXPECT_EQ(counts.Outside, 3);
  ASSERT_EQ(counts.Lanes.size(), 2u);
  EXPECT_EQ(counts.Lanes[0].Band, "7");  // the band table's order, not the log's
  EXPECT_EQ(counts.Lanes[1].Band, "14");
  auto hours = [](const BandHours& b) {
    std::vector<std::pair<int, int>> out;
    for (const HourCount& h : b.Hours) out.emplace_back(h.Counted, h.Removed);
    return out;
  };
  using Hours = std::vector<std::pair<int, int>>;
  Hours seven(24);
  seven.front() = seven.back() = {1, 0};
  EXPECT_EQ(hours(counts.Lanes[0]), seven);
  EXPECT_EQ(hours(counts.Lanes[1]), (Hours{{1, 0}, {0, 0}, {1, 1}}));  // the dupe removed

  // No contest hours (no line had a time): nothing charted.
  result.Start = result.End = kNoTime;
  const HourCounts none = CountHours(logs, result, 0);
  EXPECT_TRUE(none.Lanes.empty());
  EXPECT_EQ(none.Outside, 8);
}

// A log whose date was a year off: charted at its corrected times, the caption naming the offset
// as its report does.
TEST(HourChart, ALogsPageNamesItsClockOffsetAsTheReportDoes) {
  ContestLogs logs;
  logs::LogRead read;
  read.Qsos = {Qso("14", "2025-03-21", "1210")};
  logs.Add("UT0ZZ", "ut0zz.log", "SINGLE-OP ALL CW", read);
  CheckResult result;
  result.Logs.resize(1);
  result.Logs[0].ClockOffset = -365 * 24 * 60;
  result.Start = MinutesOf("2026-03-21", "1200");
  result.End = MinutesOf("2026-03-22", "1200");
  const std::string page = LogPage(logs, result, RankLogs(logs, result), 0, "");
  EXPECT_NE(page.find("UTC hours from 2026-03-21 1200, the contest&#39;s start; times corrected for the clock, 365 "
                      "days behind</text>"),
            std::string::npos)
      << page;
  EXPECT_NE(page.find("<title>14 MHz: 1 counted, 0 removed</title>"), std::string::npos);
}

TEST(ContestSpan, IsThePeriodElseTheQsosLeavingOutAWrongDate) {
  const logs::CtyDat cty = logs::LoadCty(logs::FindDefaultCty());
  ContestLogs logs =
      checktest::ContestOf({{"UT0ZZ", {{12 * 60 + 5, "DL1ZZZ"}, {15 * 60, "DL2ZZZ"}, {13 * 60, "DL3ZZZ"}}},
                            {"DL1ZZZ", {{12 * 60 + 5, "UT0ZZ"}, {20 * 60 + 59, "DL2ZZZ"}}}});
  // A line a year early, on its own: a wrong date, not the contest's start.
  logs.Qsos[2].time -= 365 * 24 * 60;
  const CheckResult found = CheckContest(logs, cty, {});
  EXPECT_EQ(MinuteText(found.Start), "2026-12-19 1205");
  EXPECT_EQ(MinuteText(found.End), "2026-12-19 2100");
  CheckOptions period;
  period.PeriodStart = MinutesOf("2026-12-19", "1200");
  period.PeriodEnd = MinutesOf("2026-12-20", "1200");
  const CheckResult given = CheckContest(logs, cty, period);
  EXPECT_EQ(given.Start, *period.PeriodStart);
  EXPECT_EQ(given.End, *period.PeriodEnd);
  EXPECT_EQ(CheckContest(logs, cty, {}).Logs[1].Continent, "EU");
  EXPECT_EQ(found.Logs[0].Country, "Ukraine");
  EXPECT_EQ(found.Logs[0].DxccPrefix, "UR");
  EXPECT_EQ(found.Logs[1].Domestic, "");  // not a home station
}

// A text meant to end what it is put in: an element, an attribute, a comment, a script.
constexpr std::string_view kHostile = "x\"'><script>alert(1)</script><!--&amp;";

TEST(HtmlWriter, EscapesEveryTextAndValueAndNothingElse) {
  HtmlWriter html;
  html.Open("p", {{"title", kHostile}, {"width", 12}})
      .Text(kHostile)
      .Element("a", kHostile, {{"href", kHostile}})
      .Empty("line", {{"x1", -3}})
      .Close("p")
      .Raw(Markup("<b>made here</b>"));
  const std::string e = HtmlText(kHostile);
  EXPECT_EQ(e, "x&quot;&#39;&gt;&lt;script&gt;alert(1)&lt;/script&gt;&lt;!--&amp;amp;");
  EXPECT_EQ(html.Html(), "<p title=\"" + e + "\" width=\"12\">" + e + "<a href=\"" + e + "\">" + e +
                             "</a><line x1=\"-3\"/></p><b>made here</b>");
}

// Every '<' of a page opens a tag of the writer's, its attributes whole; the style sheet's and
// script's content apart.
void ExpectOnlyTheWritersTags(const std::string& page, const std::string& what) {
  static const std::regex tag(R"(<(/?)([a-z0-9]+)((?: [a-z0-9-]+="[^"<>]*")*)(/?)>|<!DOCTYPE html>)");
  static const std::set<std::string> known = {"html", "head",   "meta",  "title",   "style", "body",  "h1",    "h2",
                                              "h3",   "p",      "nav",   "section", "div",   "label", "input", "span",
                                              "ul",   "li",     "table", "thead",   "tr",    "th",    "tbody", "td",
                                              "a",    "script", "svg",   "text",    "rect",  "path",  "pre"};
  std::string text = std::regex_replace(page, std::regex(R"(<style>[^]*?</style>)"), "<style></style>");
  text = std::regex_replace(text, std::regex(R"(<script>[^]*?</script>)"), "<script></script>");
  for (size_t p = text.find('<'); p != std::string::npos; p = text.find('<', p + 1)) {
    std::smatch m;
    const std::string rest = text.substr(p, 400);
    ASSERT_TRUE(std::regex_search(rest, m, tag, std::regex_constants::match_continuous))
        << what << ": " << rest.substr(0, 80);
    if (m[2].matched) {
      EXPECT_TRUE(known.contains(m[2].str())) << what << ": " << m.str();
    }
  }
}

TEST(WebPage, KeepsTheLogsTextsAsTextInEveryPlace) {
  // The log's callsign, category, band and report, all hostile.
  ContestLogs logs;
  logs::LogRead read;
  read.Qsos = {Qso(std::string(kHostile), "2026-03-21", "1210"), Qso("14", "2026-03-21", "1300")};
  const std::string call = "UT0ZZ" + std::string(kHostile), category = "SINGLE-OP" + std::string(kHostile);
  logs.Add(call, "a.log", category, read);
  logs.Add("DL1ZZZ", "b.log", category, {});
  CheckResult result;
  result.Logs.resize(logs.Logs.size());
  result.LogCount = 2;
  const Ranking ranking = RankLogs(logs, result);

  const std::string index = IndexPage(logs, result, ranking);
  ExpectOnlyTheWritersTags(index, "index.html");
  const std::string e = HtmlText(kHostile);
  EXPECT_NE(index.find(">UT0ZZ" + e + "</a>"), std::string::npos);
  EXPECT_NE(index.find("<h3>SINGLE-OP" + e + "</h3>"), std::string::npos);
  EXPECT_NE(index.find("<td class=\"category\">SINGLE-OP" + e + "</td>"), std::string::npos);
  const std::string file = UrlSegment(SafeFileName(call));
  EXPECT_EQ(file.find_first_of("<>\"'&"), std::string::npos) << file;
  EXPECT_NE(index.find("href=\"reports/" + file + ".txt\""), std::string::npos);
  EXPECT_NE(index.find("<meta name=\"viewport\""), std::string::npos);
  EXPECT_NE(index.find("data-category=\"SINGLE-OP" + e + "\""), std::string::npos);
  EXPECT_EQ(index.find("<script>"), index.rfind("<script>"));  // the page's own, once

  result.Start = MinutesOf("2026-03-21", "1200");
  result.End = MinutesOf("2026-03-22", "1200");
  const std::string page = LogPage(logs, result, ranking, 0, "report of " + std::string(kHostile));
  ExpectOnlyTheWritersTags(page, "logs/CALL.html");
  EXPECT_NE(page.find("<title>UT0ZZ" + e + ": log check</title>"), std::string::npos);
  EXPECT_NE(page.find("<h1>UT0ZZ" + e + "</h1>"), std::string::npos);
  EXPECT_NE(page.find(">" + e + " MHz</text>"), std::string::npos);
  EXPECT_NE(page.find("<title>" + e + " MHz: 1 counted, 0 removed</title>"), std::string::npos);
  EXPECT_NE(page.find("<pre id=\"report\">report of " + e + "</pre>"), std::string::npos);
  EXPECT_NE(page.find("<td class=\"band\">" + e + " MHz</td>"), std::string::npos);
  EXPECT_NE(page.find("<li>Place 1 in SINGLE-OP" + e + "</li>"), std::string::npos);
  EXPECT_NE(page.find("href=\"../reports/" + file + ".txt\""), std::string::npos);
  EXPECT_EQ(page.find("<script>"), std::string::npos);

  // The built-in style sheet and script cannot end their own element.
  EXPECT_EQ(ResultsStyleSheet().find("</"), std::string::npos);
  EXPECT_EQ(ResultsScript().find("</"), std::string::npos);
  EXPECT_NE(ResultsScript().find("table.results"), std::string::npos);
}

}  // namespace
}  // namespace vdx::check
