// The check's published results: results.csv and results.json byte for byte as a contest of
// tests/data/check-results gave them before; the column table that makes the CSV header, the JSON
// keys and the page's headings alike; the ranking; the chart's geometry; and the HTML writer and
// pages keeping every text of a log as text.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "base/escape.h"
#include "check/hour_chart.h"
#include "check/html_writer.h"
#include "check/page_assets.h"
#include "check/ranking.h"
#include "check/result_columns.h"
#include "check/web_page.h"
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

  // The page: each table's headings, a cell per heading in each row, a row per log.
  const std::string page = ReadWhole(Out() / "index.html");
  const std::vector<std::string> heads = All(page, std::regex("<thead><tr>(.*?)</tr></thead>"));
  ASSERT_FALSE(heads.empty());
  for (const std::string& h : heads) EXPECT_EQ(All(h, std::regex("<th>([^<]*)</th>")), headings);
  const std::vector<std::string> rows = All(page, std::regex("<tr>(<td.*?)</tr>"));
  EXPECT_EQ(rows.size(), csv.size() - 1);
  for (const std::string& r : rows) EXPECT_EQ(All(r, std::regex("<td[ >]"), 0).size(), headings.size()) << r;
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

// The chart's pixels: a 48 pixel margin for the labels, 6 per hour, 60 per lane, 10 above, 24 below.
TEST(HourChart, LaysOutBarsStackedAndScaledToTheBusiestHour) {
  HourCounts counts;
  counts.Lanes = {{"7", {{4, 0}, {0, 0}, {1, 1}}}, {"14", {{0, 0}, {0, 1}}}};
  const ChartLayout chart = LayOutChart(counts);
  EXPECT_EQ(chart.Width, 48 + 3 * 6 + 10);
  EXPECT_EQ(chart.Height, 10 + 2 * 60 + 24);
  EXPECT_EQ(chart.AxisLeft, 48);
  EXPECT_EQ(chart.AxisRight, chart.Width - 10);
  EXPECT_EQ(chart.FootY, chart.Height - 6);
  ASSERT_EQ(chart.Lanes.size(), 2u);
  const ChartLane &a = chart.Lanes[0], &b = chart.Lanes[1];
  EXPECT_EQ(a.BaseY, 64);
  EXPECT_EQ(b.BaseY, 124);
  EXPECT_EQ(a.LabelY, 34);
  // The busiest hour (4) is the lane's height less 12; 1 of 4 is a quarter of it, and what was
  // removed stands on what counts.
  using Bars = std::vector<std::tuple<int, int, int, int>>;
  auto bars = [](const std::vector<ChartBar>& v) {
    Bars out;
    for (const ChartBar& x : v) out.emplace_back(x.X, x.Y, x.Width, x.Height);
    return out;
  };
  EXPECT_EQ(bars(a.Counted), (Bars{{48, 64 - 48, 5, 48}, {60, 64 - 12, 5, 12}}));
  EXPECT_EQ(bars(a.Removed), (Bars{{60, 64 - 24, 5, 12}}));
  EXPECT_EQ(bars(b.Counted), Bars{});
  EXPECT_EQ(bars(b.Removed), (Bars{{54, 124 - 12, 5, 12}}));
  EXPECT_EQ(a.TotalCounted, 5);
  EXPECT_EQ(a.TotalRemoved, 1);
  EXPECT_EQ(b.TotalRemoved, 1);

  // One QSO beside a busy hour is still a pixel high; no lane, no hour: the chart's least size.
  counts.Lanes = {{"7", {{500, 0}}}, {"14", {{1, 0}}}};
  EXPECT_EQ(bars(LayOutChart(counts).Lanes[1].Counted), (Bars{{48, 124 - 1, 5, 1}}));
  const ChartLayout empty = LayOutChart(HourCounts{});
  EXPECT_EQ(empty.Width, 48 + 6 + 10);
  EXPECT_EQ(empty.Height, 34);
  EXPECT_TRUE(empty.Lanes.empty());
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

TEST(HourChart, CountsEachBandsHoursFromTheLogsFirst) {
  ContestLogs logs;
  logs::LogRead read;
  read.Qsos = {Qso("14", "2026-03-21", "1259"), Qso("7", "2026-03-21", "1210"), Qso("14", "2026-03-21", "1430"),
               Qso("14", "2026-03-21", "1445"), Qso("7", "", ""),
               // a week after the first hour: left out
               Qso("7", "2026-03-28", "1200"), Qso("7", "2026-03-28", "1159")};
  logs.Add("UT0ZZ", "ut0zz.log", "SINGLE-OP ALL CW", read);
  logs.Qsos[3].status = Status::Dupe;
  const HourCounts counts = CountHours(logs, 0);
  EXPECT_EQ(counts.FirstHour, MinutesOf("2026-03-21", "1200"));
  EXPECT_EQ(counts.Outside, 2);
  ASSERT_EQ(counts.Lanes.size(), 2u);
  EXPECT_EQ(counts.Lanes[0].Band, "7");  // the band table's order, not the log's
  EXPECT_EQ(counts.Lanes[1].Band, "14");
  auto hours = [](const BandHours& b) {
    std::vector<std::pair<int, int>> out;
    for (const HourCount& h : b.Hours) out.emplace_back(h.Counted, h.Removed);
    return out;
  };
  using Hours = std::vector<std::pair<int, int>>;
  Hours seven(kChartHours);
  seven.front() = seven.back() = {1, 0};  // its last hour is the week's last
  EXPECT_EQ(hours(counts.Lanes[0]), seven);
  EXPECT_EQ(hours(counts.Lanes[1]), (Hours{{1, 0}, {0, 0}, {1, 1}}));  // the dupe removed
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
  static const std::set<std::string> known = {"html",   "head",  "meta",  "title", "style", "body",  "h1", "h2",
                                              "p",      "table", "thead", "tr",    "th",    "tbody", "td", "a",
                                              "script", "svg",   "text",  "line",  "path",  "pre"};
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
  EXPECT_NE(index.find("<h2>SINGLE-OP" + e + "</h2>"), std::string::npos);
  EXPECT_NE(index.find("data-category=\"SINGLE-OP" + e + "\""), std::string::npos);
  EXPECT_EQ(index.find("<script>"), index.rfind("<script>"));  // the page's own, once

  const std::string page = LogPage(logs, 0, "report of " + std::string(kHostile));
  ExpectOnlyTheWritersTags(page, "logs/CALL.html");
  EXPECT_NE(page.find("<title>UT0ZZ" + e + ": log check</title>"), std::string::npos);
  EXPECT_NE(page.find("<h1>UT0ZZ" + e + "</h1>"), std::string::npos);
  EXPECT_NE(page.find(">" + e + " MHz</text>"), std::string::npos);
  EXPECT_NE(page.find("<title>" + e + " MHz: 1 counted, 0 removed</title>"), std::string::npos);
  EXPECT_NE(page.find("<pre id=\"report\">report of " + e + "</pre>"), std::string::npos);
  EXPECT_EQ(page.find("<script>"), std::string::npos);

  // The built-in style sheet and script cannot end their own element.
  EXPECT_EQ(ResultsStyleSheet().find("</"), std::string::npos);
  EXPECT_EQ(ResultsScript().find("</"), std::string::npos);
  EXPECT_NE(ResultsScript().find("table.results"), std::string::npos);
}

}  // namespace
}  // namespace vdx::check
