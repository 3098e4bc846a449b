// The checked results' web page in a real browser: Debian's chromium, headless, opens index.html
// from the folder with no network; the DOM it builds has the results table with a link to every
// log's page (one without QSOs too), a log's page has its report and its chart; no page names an
// outside resource; a screenshot is taken.
#include <regex>
#include <set>

#include "compare.h"
#include "sim_fixture.h"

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
    EXPECT_EQ(Count(index, "href=\"logs/" + file + ".html\">" + r[1] + "</a>"), 1u) << r[1];
    EXPECT_TRUE(fs::is_regular_file(out / "logs" / (file + ".html"))) << file;
  }
  EXPECT_EQ(rows, logs.size());
  EXPECT_GE(Count(index, "<table"), 1u);
  EXPECT_EQ(Count(index, "href=\"logs/"), logs.size());

  // The first log's page: its report and its chart of QSOs per hour.
  pos = 0;
  CsvRecord(results, pos);
  const std::string first = CsvRecord(results, pos)[1];
  const fs::path page = dir.Path() / "log.dom.html";
  ASSERT_EQ(Chromium(dir.Path(), {"--dump-dom", "file://" + (out / "logs" / (first + ".html")).string()}, &page), 0);
  const std::string log = ReadText(page);
  EXPECT_NE(log.find(first), std::string::npos);
  EXPECT_NE(log.find("<svg"), std::string::npos);
  // Bars drawn, as rectangles or paths, of the QSOs that count.
  EXPECT_GE(Count(log, "<rect class=\"counted\"") + Count(log, "<path class=\"counted\""), 1u);
  EXPECT_NE(log.find("href=\"../index.html\""), std::string::npos);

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
  const std::string png = ReadText(shot);
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_GT(png.size(), 10000u);
}

}  // namespace
}  // namespace vdx::sim::test
