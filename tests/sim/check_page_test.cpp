// The checked results' web page in a real browser: Debian's chromium, headless, opens index.html
// from the folder with no network; the DOM it builds has the results table with a link to every
// log's page (one without QSOs too), the tables overall, per category, continent, country and
// oblast, the checklogs apart; a click on a heading sorts by it; a search given in the address leaves only the rows of
// that callsign; a log's page has its report and its chart, whose hours stand where every other log's do; every link of
// every page names a file of the folder, and none an outside resource; screenshots are taken, of a phone's width too.
#include <map>
#include <regex>
#include <set>

#include "compare.h"
#include "sim_fixture.h"
#include "test_support.h"

namespace vdx::sim::test {
namespace {

namespace fs = std::filesystem;

// chromium --headless with a profile of its own in the test's folder; the sandbox needs a user
// other than root.
int Chromium(const fs::path& work, const std::vector<std::string>& args, const fs::path* out = nullptr) {
  const fs::path profile = work / "chromium-profile";
  fs::create_directories(profile);
  std::vector<std::string> cmd = {"timeout",
                                  "120",
                                  "env",
                                  "HOME=" + work.string(),
                                  "chromium",
                                  "--headless",
                                  "--disable-gpu",
                                  "--disable-quic",
                                  "--no-first-run",
                                  "--disable-background-networking",
                                  "--disable-component-update",
                                  "--disable-sync",
                                  "--user-data-dir=" + profile.string()};
  if (::geteuid() == 0) cmd.push_back("--no-sandbox");
  cmd.insert(cmd.end(), args.begin(), args.end());
  return RunProgram(cmd, out);
}

// A URL path's %XX decoded.
std::string Unescaped(const std::string& url) {
  std::string out;
  for (size_t i = 0; i < url.size(); ++i) {
    if (url[i] == '%' && i + 2 < url.size()) {
      out += static_cast<char>(std::stoi(url.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += url[i];
    }
  }
  return out;
}

std::vector<std::string> All(const std::string& text, const std::regex& re, int group = 1) {
  std::vector<std::string> out;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
    out.push_back((*it)[group].str());
  return out;
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + what.size())) ++n;
  return n;
}

TEST(CheckPage, OpensInChromiumWithEveryLogLinked) {
  TempDir dir;
  Options o;
  o.Stations = 60;
  o.MeanQsos = 40;
  o.Seed = 19;
  WriteContest(Make(o), dir.Path().string());
  // A log that holds no QSO line still gets its row and its page.
  std::ofstream(dir.Path() / "logs" / "UT0ZZ.log")
      << "START-OF-LOG: 3.0\nCALLSIGN: UT0ZZ\nCATEGORY-OPERATOR: SINGLE-OP\nEND-OF-LOG:\n";
  // A checklog: matched, listed apart, not ranked.
  std::ofstream(dir.Path() / "logs" / "DL9ZZZ.log")
      << "START-OF-LOG: 3.0\nCALLSIGN: DL9ZZZ\nCATEGORY-OPERATOR: CHECKLOG\nCATEGORY-BAND: ALL\n"
         "CATEGORY-MODE: CW\nEND-OF-LOG:\n";
  const fs::path out = dir.Path() / "checked";
  ASSERT_EQ(RunProgram({VDX_SCORE_BIN, "check", (dir.Path() / "logs").string(), "--out", out.string(), "--period",
                        PeriodText(0), PeriodText(PeriodMinutes)}),
            0);

  const fs::path dom = dir.Path() / "index.dom.html";
  ASSERT_EQ(Chromium(dir.Path(), {"--dump-dom", "file://" + (out / "index.html").string()}, &dom), 0);
  const std::string index = ReadText(dom);
  // The script ran and the page is whole.
  ASSERT_NE(index.find("</html>"), std::string::npos);
  // One results row with a link per log, each log's page there.
  std::set<std::string> logs;
  for (const auto& f : fs::directory_iterator(dir.Path() / "logs")) logs.insert(f.path().stem().string());
  const std::string results = ReadText(out / "results.csv");
  size_t pos = 0;
  CsvRecord(results, pos);
  size_t rows = 0;
  while (pos < results.size()) {
    const auto r = CsvRecord(results, pos);
    if (r.size() < 2) continue;
    ++rows;
    std::string file = r[1];
    for (char& ch : file)
      if (ch == '/') ch = '_';
    EXPECT_EQ(logs.count(file), 1u) << r[1];
    EXPECT_GE(Count(index, "href=\"logs/" + file + ".html\">" + r[1] + "</a>"), 1u) << r[1];
    EXPECT_TRUE(fs::is_regular_file(out / "logs" / (file + ".html"))) << file;
  }
  EXPECT_EQ(rows, logs.size());
  // The log's row in every table it stands in: overall, its category, continent and country (and
  // oblast, for the UR stations); a checklog in its own table only.

  std::map<std::string, std::multiset<std::string>> byGroup;
  std::map<std::string, std::vector<std::string>> countries;  // by heading, in the table's order
  std::vector<std::string> overall;
  const std::regex link(R"(<td class="call"><a href="logs/([^"]+)\.html">)");
  // Each group's table, found by a scan (a regular expression over the whole page recurses per
  // character and runs out of stack).
  const std::string table = "<div class=\"scroll\"><table class=\"results\" data-group=\"";
  for (const std::string& g : vdx::test::Pieces(index, "<div class=\"group\">", "</table>")) {
    const size_t at = g.find(table);
    if (at == std::string::npos) continue;
    const std::string heading = vdx::test::Between(g.substr(0, at), "<h3>", "</h3>");
    const std::string kind = vdx::test::Between(g.substr(at), "data-group=\"", "\"");
    const std::vector<std::string> calls = All(g.substr(at), link);
    byGroup[kind].insert(calls.begin(), calls.end());
    if (kind == "country") countries[heading] = calls;
    if (kind == "overall") overall = calls;
  }
  std::multiset<std::string> ranked(logs.begin(), logs.end());
  ranked.erase("DL9ZZZ");
  for (const char* group : {"overall", "category", "continent", "country"}) EXPECT_EQ(byGroup[group], ranked) << group;
  EXPECT_EQ(byGroup["checklog"], std::multiset<std::string>{"DL9ZZZ"});
  // The oblasts: the UR stations that sent one (UT0ZZ's log has no line).
  ASSERT_TRUE(countries.contains("Ukraine (UR)"));
  std::multiset<std::string> ur(countries["Ukraine (UR)"].begin(), countries["Ukraine (UR)"].end());
  ur.erase("UT0ZZ");
  EXPECT_EQ(byGroup["oblast"], ur);
  EXPECT_EQ(Count(index, "href=\"logs/"), 4 * ranked.size() + byGroup["oblast"].size() + 1);
  for (const char* section : {"overall", "categories", "continents", "countries", "oblasts", "checklogs"})
    EXPECT_NE(index.find("<section id=\"" + std::string(section) + "\""), std::string::npos) << section;
  EXPECT_EQ(index.find(" hidden"), std::string::npos);  // nothing searched: every row shown

  // A click on the overall table's Call heading sorts it by callsign, those that begin with a
  // digit too (4U1KT is no number 4).
  std::ofstream(dir.Path() / "sorted.html")
      << ReadText(out / "index.html")
      << "<script>var t = document.querySelector('table.results'), calls = [];\n"
         "t.querySelectorAll('th')[1].click();\n"
         "t.querySelectorAll('tbody td.call').forEach(function (c) { calls.push(c.textContent); });\n"
         "document.body.setAttribute('data-sorted', calls.join(' '));</script>\n";
  const fs::path sortedDom = dir.Path() / "sorted.dom.html";
  ASSERT_EQ(Chromium(dir.Path(), {"--dump-dom", "file://" + (dir.Path() / "sorted.html").string()}, &sortedDom), 0);
  std::vector<std::string> byCall = overall;
  std::sort(byCall.begin(), byCall.end());
  std::string expected;
  for (const std::string& call : byCall) expected += (expected.empty() ? "" : " ") + call;
  EXPECT_EQ(vdx::test::Between(ReadText(sortedDom), "data-sorted=\"", "\""), expected);

  // A search in the address: only the rows of the callsign searched for stay, in every table.
  ASSERT_FALSE(overall.empty());
  const std::string wanted = overall.front();
  const fs::path searched = dir.Path() / "search.dom.html";
  ASSERT_EQ(
      Chromium(dir.Path(), {"--dump-dom", "file://" + (out / "index.html").string() + "?call=" + wanted}, &searched),
      0);
  const std::string found = ReadText(searched);
  const std::regex row(R"(<tr( hidden="")?><td[^]*?</tr>)");
  size_t shown = 0, hidden = 0, matching = 0;
  for (const std::string& call : logs) matching += call.find(wanted) != std::string::npos ? 1 : 0;
  for (auto it = std::sregex_iterator(found.begin(), found.end(), row); it != std::sregex_iterator(); ++it) {
    const std::vector<std::string> call = All(it->str(), link);
    ASSERT_EQ(call.size(), 1u) << it->str();
    const bool hit = call[0].find(wanted) != std::string::npos;
    const bool isHidden = (*it)[1].matched;
    EXPECT_NE(hit, isHidden) << it->str().substr(0, 200);
    (isHidden ? hidden : shown) += 1;
  }
  EXPECT_GE(shown, 4u);
  EXPECT_GT(hidden, ranked.size());
  EXPECT_NE(found.find("<section id=\"checklogs\" hidden=\"\""), std::string::npos);
  EXPECT_NE(found.find(">" + std::to_string(matching) + " found</span>"), std::string::npos);

  // The best log's page: its report and its chart of QSOs per hour.
  const std::string first = overall.front();
  const fs::path page = dir.Path() / "log.dom.html";
  ASSERT_EQ(Chromium(dir.Path(), {"--dump-dom", "file://" + (out / "logs" / (first + ".html")).string()}, &page), 0);
  const std::string log = ReadText(page);
  EXPECT_NE(log.find(first), std::string::npos);
  EXPECT_NE(log.find("<svg"), std::string::npos);
  // Bars drawn, as rectangles or paths, of the QSOs that count.
  EXPECT_GE(Count(log, "<rect class=\"counted\"") + Count(log, "<path class=\"counted\""), 1u);
  EXPECT_NE(log.find("href=\"../index.html\""), std::string::npos);
  EXPECT_NE(log.find("<table class=\"bands\">"), std::string::npos);
  EXPECT_NE(log.find("counted</text>"), std::string::npos);  // the legend
  EXPECT_NE(log.find("removed (dupe"), std::string::npos);

  // Another log's chart, one on fewer hours or bands: its hours' ticks where the first log's are.
  const std::regex tick(R"re(<text class="tick" x="([0-9]+)"[^>]*>([0-9]+)</text>)re");
  // Each hour's label where it stands along the axis (the axis's height follows the bands).
  auto ticksOf = [&tick](const std::string& text) {
    std::vector<std::pair<std::string, std::string>> marks;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), tick); it != std::sregex_iterator(); ++it)
      marks.emplace_back((*it)[1], (*it)[2]);
    return marks;
  };
  const auto ticks = ticksOf(log);
  EXPECT_GE(ticks.size(), 8u);
  EXPECT_EQ(ticks.front().second, PeriodText(0).substr(11, 2));
  size_t charts = 0;
  for (const std::string& other : logs) {
    if (other == first) continue;
    const std::string text = ReadText(out / "logs" / (other + ".html"));
    if (text.find("<svg") == std::string::npos) continue;
    ++charts;
    EXPECT_EQ(ticksOf(text), ticks) << other;
  }
  EXPECT_GE(charts, logs.size() - 3);

  // Every link of every page names a file of the folder (an anchor of its own page aside).
  const std::regex href(R"re(href="([^"]*)")re");
  size_t links = 0;
  for (const auto& f : fs::recursive_directory_iterator(out)) {
    if (f.path().extension() != ".html") continue;
    for (const std::string& target : All(ReadText(f.path()), href)) {
      if (target.starts_with("#")) continue;
      ++links;
      EXPECT_TRUE(fs::is_regular_file(f.path().parent_path() / Unescaped(target))) << f.path() << ": " << target;
    }
  }
  EXPECT_GT(links, 5 * logs.size());

  // No page loads anything from elsewhere: no absolute or scheme-relative address in a src,
  // href or CSS url, no @import.
  const std::regex outside(
      R"((src|href|action)\s*=\s*["']?\s*([a-z][a-z0-9+.-]*:|//)|url\(\s*["']?\s*([a-z]+:|//)|@import)",
      std::regex::icase);
  size_t pages = 0;
  for (const auto& f : fs::recursive_directory_iterator(out)) {
    if (f.path().extension() != ".html") continue;
    ++pages;
    const std::string text = ReadText(f.path());
    std::smatch m;
    EXPECT_FALSE(std::regex_search(text, m, outside)) << f.path() << ": " << m.str();
  }
  EXPECT_EQ(pages, logs.size() + 1);

  const fs::path shot = dir.Path() / "check-index.png";
  ASSERT_EQ(Chromium(dir.Path(), {"--window-size=1280,900", "--screenshot=" + shot.string(),
                                  "file://" + (out / "index.html").string()}),
            0);
  const fs::path phone = dir.Path() / "check-phone.png";
  ASSERT_EQ(Chromium(dir.Path(), {"--window-size=390,844", "--screenshot=" + phone.string(),
                                  "file://" + (out / "logs" / (first + ".html")).string()}),
            0);
  for (const fs::path& p : {shot, phone}) {
    const std::string png = ReadText(p);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n") << p;
    EXPECT_GT(png.size(), 10000u) << p;
  }
}

}  // namespace
}  // namespace vdx::sim::test
