// Entries as the organisers keep them: the category from every category tag (Cabrillo 3.0's tags,
// 2.0's CATEGORY: line, the --categories list), checklogs matched but never ranked, the log of a
// callsign received last in force (by the files' times or the --order list), and the warnings
// about a header that the log contradicts.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "check/contest_check.h"
#include "check/contest_logs.h"
#include "check/entry_category.h"
#include "check/entry_warnings.h"
#include "check/resubmissions.h"
#include "logs/log_format.h"
#include "scoring/contest_rules.h"
#include "sqlite_fixture.h"
#include "tool_run.h"

namespace vdx::check {
namespace {

namespace fs = std::filesystem;
using sqlitetest::TempFolder;
using test::ReadWhole;
using test::ShellQuote;

logs::LogRead ReadCabrillo(const std::string& header) {
  const std::string bytes = "START-OF-LOG: 3.0\nCALLSIGN: UT0ZZ\n" + header +
                            "QSO: 14025 CW 2026-12-19 1200 UT0ZZ 599 UR05 DL1ZZZ 599 001\nEND-OF-LOG:\n";
  return *logs::ReadLog(bytes, logs::DetectLogFormat(bytes));
}

TEST(EntryCategory, EveryTagOfTheHeaderNamesTheCategory) {
  struct Case {
    std::string header, name;
  };
  const std::vector<Case> cases = {
      {"CATEGORY-OPERATOR: SINGLE-OP\nCATEGORY-BAND: ALL\nCATEGORY-MODE: CW\n", "SINGLE-OP ALL CW"},
      {"CATEGORY-OPERATOR: single-op\nCATEGORY-BAND: ALL\nCATEGORY-MODE: CW\nCATEGORY-POWER: HIGH\n"
       "CATEGORY-ASSISTED: ASSISTED\nCATEGORY-TRANSMITTER: ONE\nCATEGORY-OVERLAY: ROOKIE\nCATEGORY-STATION: FIXED\n",
       "SINGLE-OP ALL CW HIGH ASSISTED ONE ROOKIE"},
      {"CATEGORY-OPERATOR: MULTI-OP\nCATEGORY-TRANSMITTER: TWO\nCATEGORY-BAND: ALL\nCATEGORY-MODE: MIXED\n",
       "MULTI-OP ALL MIXED TWO"},
      {"CATEGORY-OPERATOR: CHECKLOG\nCATEGORY-BAND: ALL\nCATEGORY-MODE: CW\n", "CHECKLOG"},
      // Cabrillo 2.0: one line, its joined words split into their tags.
      {"CATEGORY: SINGLE-OP ALL HIGH\n", "SINGLE-OP ALL HIGH"},
      {"CATEGORY: CHECKLOG\n", "CHECKLOG"},
      {"CATEGORY: MULTI-TWO ALL HIGH\n", "MULTI-OP ALL HIGH TWO"},
      {"CATEGORY: SINGLE-OP-ASSISTED 20M LOW CW\n", "SINGLE-OP 20M CW LOW ASSISTED"},
      {"CATEGORY:  single-op   ALL  QRP \n", "SINGLE-OP ALL QRP"},
      // A 3.0 tag beside it wins over the 2.0 word of the same tag.
      {"CATEGORY: SINGLE-OP ALL LOW\nCATEGORY-POWER: HIGH\n", "SINGLE-OP ALL HIGH"},
      {"CATEGORY: SINGLE-OP ALL HIGH SCHOOL-CLUB\n", "SINGLE-OP ALL HIGH SCHOOL-CLUB"},
      {"", "UNKNOWN"},
  };
  for (const Case& c : cases) {
    const EntryCategory category = CategoryOfHeader(ReadCabrillo(c.header));
    EXPECT_EQ(category.Name(), c.name) << c.header;
    // The name read back as words is the same category: what --categories and the robot give.
    EXPECT_EQ(CategoryOfWords(category.Name()).Name(), c.name) << c.header;
  }
  EXPECT_TRUE(CategoryOfWords("CHECKLOG").Checklog());
  EXPECT_EQ(CategoryOfWords("LOW 40M SINGLE-OP CW").Name(), "SINGLE-OP 40M CW LOW");
  EXPECT_EQ(CategoryOfWords("SINGLE-OP 40M CW").Of(CategoryTag::Band), "40M");
  EXPECT_EQ(CategoryOfWords("SINGEL-OP ALL").Of(CategoryTag::Other), "SINGEL-OP");
}

TEST(EntryCategory, ModesAnEntryMayMake) {
  struct Case {
    const char *category, *mode;
    bool fits;
  };
  const Case cases[] = {{"CW", "CW", true},    {"CW", "SSB", false},   {"SSB", "SSB", true}, {"SSB", "AM", true},
                        {"SSB", "CW", false},  {"MIXED", "FT8", true}, {"", "CW", true},     {"DIGI", "RTTY", true},
                        {"DIGI", "CW", false}, {"RTTY", "FT8", false}, {"FM", "FM", true}};
  for (const Case& c : cases) EXPECT_EQ(ModeFitsCategory(c.category, c.mode), c.fits) << c.category << " " << c.mode;
}

// A contradicted category reads as said: "an 80M entry", "an SSB entry", "a 40M entry".
TEST(EntryWarnings, NameTheCategoryWithItsArticle) {
  struct Case {
    std::string category, band, mode, warning;
  };
  const std::vector<Case> cases = {
      {"SINGLE-OP 80M SSB", "14", "CW",
       "an 80M entry with 1 QSO line on other bands (first: line 1, 14 MHz)|an SSB entry with 1 QSO line in other "
       "modes (first: line 1, CW)"},
      {"SINGLE-OP 40M RTTY", "7", "CW", "an RTTY entry with 1 QSO line in other modes (first: line 1, CW)"},
      {"SINGLE-OP 160M CW", "3.5", "SSB",
       "a 160M entry with 1 QSO line on other bands (first: line 1, 3.5 MHz)|a CW entry with 1 QSO line in other "
       "modes (first: line 1, SSB)"},
      {"SINGLE-OP 20M DIGI", "14", "FM", "a DIGI entry with 1 QSO line in other modes (first: line 1, FM)"},
  };
  for (const Case& c : cases) {
    ContestLogs logs;
    logs::LogRead read;
    logs::FileQso& q = read.Qsos.emplace_back();
    q.Line = 1;
    q.CallSign = "DL1ZZZ";
    q.Band = c.band;
    q.Mode = c.mode;
    q.Date = "2026-12-19";
    q.Time = "1200";
    logs.Add("UT0ZZ", "ut0zz.log", c.category, read);
    CheckResult result;
    result.Logs.resize(1);
    WarnEntries(logs, result, VondrelDx());
    std::string warnings;
    for (const EntryWarning& w : logs.Logs[0].Warnings) warnings += (warnings.empty() ? "" : "|") + w.What;
    EXPECT_EQ(warnings, c.warning) << c.category;
  }
}

TEST(Resubmissions, ATieOfTimesGoesToTheNameOfTheLaterVersion) {
  EXPECT_TRUE(ReceivedNameBefore("logs/UT0ZZ.log", "logs/UT0ZZ-2.log"));
  EXPECT_FALSE(ReceivedNameBefore("logs/UT0ZZ-2.log", "logs/UT0ZZ.log"));
  EXPECT_TRUE(ReceivedNameBefore("UT0ZZ-2.log", "UT0ZZ-10.log"));
  EXPECT_TRUE(ReceivedNameBefore("UT0ZZ.cbr", "UT0ZZ-2.log"));
  EXPECT_TRUE(ReceivedNameBefore("ut0zz-a.log", "ut0zz-b.log"));
  EXPECT_FALSE(ReceivedNameBefore("a/UT0ZZ.log", "a/UT0ZZ.log"));
}

TEST(Resubmissions, TheLogReceivedLastIsInForce) {
  ContestLogs logs;
  logs::LogRead read;
  for (const char* file : {"b/UT0ZZ.log", "DL1ZZZ.log", "a/UT0ZZ-2.log", "c/UT0ZZ-3.log"})
    logs.Add(std::string(file).find("UT0ZZ") != std::string::npos ? "UT0ZZ" : "DL1ZZZ", file, "SINGLE-OP ALL CW", read);
  // Times say b/UT0ZZ.log is newest; the list names all three and says c/UT0ZZ-3.log.
  auto receipt = [](const CheckLog& l) {
    Receipt r;
    r.Modified = l.File == "b/UT0ZZ.log" ? 30 : 10;
    if (l.File == "a/UT0ZZ-2.log") r.Listed = 0;
    if (l.File == "c/UT0ZZ-3.log") r.Listed = 2;
    if (l.File == "b/UT0ZZ.log") r.Listed = 1;
    return r;
  };
  std::vector<Resubmission> settled = SettleResubmissions(logs, true, receipt);
  ASSERT_EQ(settled.size(), 1u);
  EXPECT_EQ(settled[0].InForce, 3u);
  EXPECT_EQ(settled[0].How, ReceivedBy::OrderList);
  EXPECT_EQ(settled[0].Superseded, (std::vector<std::uint32_t>{0, 2}));
  EXPECT_EQ(logs.LogOfCall(logs.Logs[0].CallId), 3u);
  EXPECT_EQ(logs.Logs[0].SupersededBy, 3u);
  EXPECT_EQ(logs.Logs[3].Replaces, (std::vector<std::uint32_t>{0, 2}));
  EXPECT_FALSE(logs.Logs[3].Superseded);
  EXPECT_FALSE(logs.Logs[1].Superseded);

  // Without the list: the newest time; a list that misses one of the files: the times, and named.
  settled = SettleResubmissions(logs, false, receipt);
  EXPECT_EQ(settled[0].InForce, 0u);
  EXPECT_EQ(settled[0].How, ReceivedBy::Modification);
  EXPECT_TRUE(logs.Logs[3].Superseded);
  EXPECT_EQ(logs.Logs[3].SupersededBy, 0u);
  settled = SettleResubmissions(logs, true, [&](const CheckLog& l) {
    Receipt r = receipt(l);
    if (l.File == "b/UT0ZZ.log") r.Listed.reset();
    return r;
  });
  EXPECT_EQ(settled[0].InForce, 0u);
  EXPECT_EQ(settled[0].Unlisted, (std::vector<std::uint32_t>{0}));
  // Equal times: the later version's name.
  settled = SettleResubmissions(logs, false, [](const CheckLog&) { return Receipt{}; });
  EXPECT_EQ(settled[0].InForce, 3u);
}

TEST(ContestRules, CabrilloContestIds) {
  const ContestRules& rules = VondrelDx();
  for (const char* id : {"VONDREL-DX", "vondrel-dx", " Vondrel DX ", "VONDREL_DX", "VONDREL-DX-CONTEST"})
    EXPECT_TRUE(rules.IsCabrilloName(id)) << id;
  for (const char* id : {"CQ-WW-CW", "VONDREL", "", "VONDREL-DX-X"}) EXPECT_FALSE(rules.IsCabrilloName(id)) << id;
}

#ifdef VDX_SCORE_BIN
struct Outcome {
  int status = -1;
  std::string out, err;
};

std::string Cabrillo(const std::string& call, const std::string& header, const std::vector<std::string>& qsos) {
  std::string s = "START-OF-LOG: 3.0\nCALLSIGN: " + call + "\n" + header;
  for (const std::string& q : qsos) s += "QSO: " + q + "\n";
  return s + "END-OF-LOG:\n";
}

const std::string kSoCw = "CATEGORY-OPERATOR: SINGLE-OP\nCATEGORY-BAND: ALL\nCATEGORY-MODE: CW\n";

// The cells of results.csv's row of a callsign (no quoted cells in these contests).
std::vector<std::string> ResultRow(const std::string& csv, const std::string& call) {
  std::istringstream lines(csv);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> cells(1);
    for (const char c : line)
      if (c == ',') cells.emplace_back();
      else cells.back().push_back(c);
    if (cells.size() > 1 && cells[1] == call) return cells;
  }
  return {};
}

class CheckEntries : public ::testing::Test {
 protected:
  fs::path Logs() const { return dir.Path() / "logs"; }
  fs::path Out() const { return dir.Path() / "results"; }
  void SetUp() override { fs::create_directories(Logs()); }
  fs::path Put(const std::string& name, const std::string& text) const {
    std::ofstream(Logs() / name, std::ios::binary) << text;
    return Logs() / name;
  }
  // Sets the file's time `seconds` after a fixed moment.
  void Age(const std::string& name, int seconds) const {
    fs::last_write_time(Logs() / name,
                        fs::file_time_type() + std::chrono::hours(480000) + std::chrono::seconds(seconds));
  }
  Outcome Run(std::vector<std::string> args) const {
    args.insert(args.begin(), {Logs().string(), "--out", Out().string()});
    std::string cmd = ShellQuote(VDX_SCORE_BIN) + " check";
    for (const std::string& a : args) cmd += " " + ShellQuote(a);
    const fs::path out = dir.Path() / "stdout.txt", err = dir.Path() / "stderr.txt";
    cmd += " >" + ShellQuote(out.string()) + " 2>" + ShellQuote(err.string()) + " </dev/null";
    const int raw = std::system(cmd.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadWhole(out), ReadWhole(err)};
  }
  std::string Result(const std::string& file) const { return ReadWhole(Out() / file); }
  // A contest where UT0ZZ sent its log twice: the first busts DL1ZZZ's call, the second is right.
  void PutResubmission() const {
    Put("DL1ZZZ.log", Cabrillo("DL1ZZZ", kSoCw, {"14025 CW 2026-12-19 1200 DL1ZZZ 599 001 UT0ZZ 599 UR05"}));
    Put("UT0ZZ.log", Cabrillo("UT0ZZ", kSoCw, {"14025 CW 2026-12-19 1200 UT0ZZ 599 UR05 DL1ZZX 599 001"}));
    Put("UT0ZZ-2.log", Cabrillo("UT0ZZ", kSoCw, {"14025 CW 2026-12-19 1200 UT0ZZ 599 UR05 DL1ZZZ 599 001"}));
  }
  TempFolder dir;
};

TEST_F(CheckEntries, TheLogReceivedLastCountsByItsTimeOrByTheOrderList) {
  PutResubmission();
  struct Case {
    std::string name;
    int ageFirst, ageSecond;  // of UT0ZZ.log and UT0ZZ-2.log
    std::string order;        // the --order list's lines, or none
    std::string inForce, superseded, receivedBy;
  };
  const std::vector<Case> cases = {
      {"the corrected log, newer", 10, 20, "", "UT0ZZ-2.log", "UT0ZZ.log", "modification_time"},
      {"the time, not the name", 20, 10, "", "UT0ZZ.log", "UT0ZZ-2.log", "modification_time"},
      {"a tie: the later version's name", 10, 10, "", "UT0ZZ-2.log", "UT0ZZ.log", "modification_time"},
      {"the list over the times", 10, 20, "# oldest first\nUT0ZZ-2.log\nDL1ZZZ.log\n\nUT0ZZ.log\n", "UT0ZZ.log",
       "UT0ZZ-2.log", "order_list"},
      {"a list naming one of them: the times", 20, 10, "UT0ZZ-2.log\n", "UT0ZZ.log", "UT0ZZ-2.log",
       "modification_time"},
  };
  for (const Case& c : cases) {
    Age("UT0ZZ.log", c.ageFirst);
    Age("UT0ZZ-2.log", c.ageSecond);
    std::vector<std::string> args;
    if (!c.order.empty()) {
      // A relative path of the list is taken from the list's folder.
      std::string list;
      std::istringstream in(c.order);
      for (std::string line; std::getline(in, line);)
        list += line.empty() || line[0] == '#' ? line + "\r\n" : "logs/" + line + "\r\n";
      std::ofstream(dir.Path() / "received.txt", std::ios::binary) << list;
      args = {"--order", (dir.Path() / "received.txt").string()};
    }
    const Outcome o = Run(args);
    ASSERT_EQ(o.status, 0) << c.name << ": " << o.err;
    const bool right = c.inForce == "UT0ZZ-2.log";
    EXPECT_NE(Result("qsos.csv").find(right ? "UT0ZZ,6,ok,DL1ZZZ" : "UT0ZZ,6,busted_call,DL1ZZX"), std::string::npos)
        << c.name;
    EXPECT_NE(o.err.find("warning: two logs of UT0ZZ: " + (Logs() / c.superseded).string() + " is superseded by " +
                         (Logs() / c.inForce).string() + ", received later"),
              std::string::npos)
        << c.name << ": " << o.err;
    EXPECT_EQ(o.err.find("does not name") != std::string::npos, c.name.starts_with("a list naming")) << o.err;
    EXPECT_EQ(Result("superseded.csv"), "call,file,superseded_by,received_by\nUT0ZZ," +
                                            (Logs() / c.superseded).string() + "," + (Logs() / c.inForce).string() +
                                            "," + c.receivedBy + "\n")
        << c.name;
    const std::string report = Result("reports/UT0ZZ.txt");
    EXPECT_NE(report.find("Log file: " + c.inForce + "\nSuperseded: " + c.superseded + " (received earlier by "),
              std::string::npos)
        << c.name << "\n"
        << report;
    EXPECT_NE(Result("index.html").find("UT0ZZ: " + c.superseded + " (received earlier"), std::string::npos) << c.name;
    // One row, one report: the superseded file is named, not checked.
    EXPECT_EQ(Result("results.csv").find("UT0ZZ"), Result("results.csv").rfind("UT0ZZ")) << c.name;
  }
  // No resubmission: superseded.csv holds its header only.
  fs::remove(Logs() / "UT0ZZ.log");
  ASSERT_EQ(Run({}).status, 0);
  EXPECT_EQ(Result("superseded.csv"), "call,file,superseded_by,received_by\n");
  EXPECT_EQ(Result("reports/UT0ZZ.txt").find("Superseded"), std::string::npos);
}

TEST_F(CheckEntries, ChecklogsConfirmTheirPartnersAndAreListedUnranked) {
  Put("UT0ZZ.log", Cabrillo("UT0ZZ", kSoCw,
                            {"14025 CW 2026-12-19 1200 UT0ZZ 599 UR05 DL1ZZZ 599 001",
                             "14025 CW 2026-12-19 1210 UT0ZZ 599 UR05 DL2ZZZ 599 001",
                             "14025 CW 2026-12-19 1220 UT0ZZ 599 UR05 DL3ZZZ 599 001"}));
  Put("DL1ZZZ.log", Cabrillo("DL1ZZZ", "CATEGORY-OPERATOR: CHECKLOG\nCATEGORY-BAND: ALL\nCATEGORY-MODE: CW\n",
                             {"14025 CW 2026-12-19 1200 DL1ZZZ 599 001 UT0ZZ 599 UR05"}));
  // Cabrillo 2.0's CATEGORY: CHECKLOG, and a big score that ranks nothing.
  Put("DL2ZZZ.log",
      "START-OF-LOG: 2.0\nCALLSIGN: DL2ZZZ\nCATEGORY: CHECKLOG\n"
      "QSO: 14025 CW 2026-12-19 1210 DL2ZZZ 599 001 UT0ZZ 599 UR05\nEND-OF-LOG:\n");
  Put("DL3ZZZ.log", Cabrillo("DL3ZZZ", kSoCw, {"14025 CW 2026-12-19 1220 DL3ZZZ 599 001 UT0ZZ 599 UR05"}));
  const Outcome o = Run({});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.err, "");
  const std::string qsos = Result("qsos.csv");
  for (const char* line : {"UT0ZZ,6,ok,DL1ZZZ", "UT0ZZ,7,ok,DL2ZZZ", "UT0ZZ,8,ok,DL3ZZZ", "DL1ZZZ,6,ok,UT0ZZ"})
    EXPECT_NE(qsos.find(line), std::string::npos) << line << "\n" << qsos;
  const std::string csv = Result("results.csv");
  EXPECT_EQ(ResultRow(csv, "DL3ZZZ").at(0), "1");
  EXPECT_EQ(ResultRow(csv, "UT0ZZ").at(0), "2");
  for (const char* call : {"DL1ZZZ", "DL2ZZZ"}) {
    const std::vector<std::string> row = ResultRow(csv, call);
    ASSERT_GT(row.size(), 2u) << csv;
    EXPECT_EQ(row[0], "") << call;
    EXPECT_EQ(row[2], "CHECKLOG") << call;
  }
  // After every ranked log, by callsign.
  EXPECT_LT(csv.find(",DL3ZZZ,"), csv.find(",DL1ZZZ,"));
  EXPECT_LT(csv.find(",DL1ZZZ,"), csv.find(",DL2ZZZ,"));
  const std::string json = Result("results.json");
  EXPECT_NE(json.find("{\"rank\": null, \"call\": \"DL1ZZZ\", \"category\": \"CHECKLOG\""), std::string::npos) << json;
  EXPECT_NE(json.find("{\"rank\": 2, \"call\": \"UT0ZZ\""), std::string::npos) << json;
  const std::string page = Result("index.html");
  // On the page the checklogs stand in a section of their own, after every ranked table, and only there.
  const size_t checklogs = page.find("<section id=\"checklogs\">");
  ASSERT_NE(checklogs, std::string::npos) << page;
  for (const char* link : {"logs/DL1ZZZ.html", "logs/DL2ZZZ.html"}) {
    EXPECT_GT(page.find(link, checklogs), checklogs) << link;
    EXPECT_EQ(page.find(link), page.find(link, checklogs)) << link << " in a ranked table";
  }
  EXPECT_NE(Result("reports/DL2ZZZ.txt").find("Category: CHECKLOG\n"), std::string::npos);
}

TEST_F(CheckEntries, PowerAssistedAndTheOldCategoryLineDivideTheRanking) {
  const std::string work = " 599 001 UT0ZZ 599 UR05";
  Put("UT0ZZ.log", Cabrillo("UT0ZZ", kSoCw,
                            {"14025 CW 2026-12-19 1200 UT0ZZ 599 UR05 DL1ZZZ 599 001",
                             "14025 CW 2026-12-19 1210 UT0ZZ 599 UR05 DL2ZZZ 599 001",
                             "14025 CW 2026-12-19 1220 UT0ZZ 599 UR05 DL3ZZZ 599 001",
                             "14025 CW 2026-12-19 1230 UT0ZZ 599 UR05 DL4ZZZ 599 001",
                             "14025 CW 2026-12-19 1240 UT0ZZ 599 UR05 DL5ZZZ 599 001"}));
  Put("DL1ZZZ.log", Cabrillo("DL1ZZZ", kSoCw + "CATEGORY-POWER: HIGH\n", {"14025 CW 2026-12-19 1200 DL1ZZZ" + work}));
  Put("DL2ZZZ.log", Cabrillo("DL2ZZZ", kSoCw + "CATEGORY-POWER: LOW\n", {"14025 CW 2026-12-19 1210 DL2ZZZ" + work}));
  Put("DL3ZZZ.log", Cabrillo("DL3ZZZ", kSoCw + "CATEGORY-POWER: LOW\nCATEGORY-ASSISTED: ASSISTED\n",
                             {"14025 CW 2026-12-19 1220 DL3ZZZ" + work}));
  Put("DL4ZZZ.log",
      "START-OF-LOG: 2.0\nCALLSIGN: DL4ZZZ\nCATEGORY: SINGLE-OP ALL HIGH\n"
      "QSO: 14025 CW 2026-12-19 1230 DL4ZZZ" +
          work + "\nEND-OF-LOG:\n");
  // An ADIF log has no header: --categories gives its category.
  Put("DL5ZZZ.adi",
      "ADIF export\n<EOH>\n<STATION_CALLSIGN:6>DL5ZZZ<CALL:5>UT0ZZ<BAND:3>20m<MODE:2>CW<QSO_DATE:8>20261219"
      "<TIME_ON:4>1240<STX:3>001<SRX_STRING:4>UR05<EOR>\n");
  const fs::path categories = dir.Path() / "categories.csv";
  std::ofstream(categories) << "call,category\nDL5ZZZ,SINGLE-OP,ALL,CW,LOW\n\"DL9ZZZ\",\"CHECKLOG\"\n";
  const Outcome o = Run({"--categories", categories.string()});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.err.find("names 1 callsign with no log (first: DL9ZZZ)"), std::string::npos) << o.err;
  const std::string csv = Result("results.csv");
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"UT0ZZ", "SINGLE-OP ALL CW"},      {"DL1ZZZ", "SINGLE-OP ALL CW HIGH"},
      {"DL2ZZZ", "SINGLE-OP ALL CW LOW"}, {"DL3ZZZ", "SINGLE-OP ALL CW LOW ASSISTED"},
      {"DL4ZZZ", "SINGLE-OP ALL HIGH"},   {"DL5ZZZ", "SINGLE-OP ALL CW LOW"},
  };
  for (const auto& [call, category] : expected) {
    const std::vector<std::string> row = ResultRow(csv, call);
    ASSERT_GT(row.size(), 2u) << call << "\n" << csv;
    EXPECT_EQ(row[2], category) << call;
  }
  // High and low power apart: each the first of its own; the two low-power logs in one.
  EXPECT_EQ(ResultRow(csv, "DL1ZZZ")[0], "1");
  EXPECT_EQ(ResultRow(csv, "DL3ZZZ")[0], "1");
  EXPECT_EQ(ResultRow(csv, "DL2ZZZ")[0] + ResultRow(csv, "DL5ZZZ")[0], "11");  // a tie

  // A line that gives no category is a bad option, before anything is read.
  std::ofstream(categories) << "DL5ZZZ\n";
  const Outcome bad = Run({"--categories", categories.string()});
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.err.find("line 1: takes CALL,CATEGORY"), std::string::npos) << bad.err;
}

TEST_F(CheckEntries, AHeaderTheLogContradictsIsWarnedAbout) {
  const std::string work = " 599 001 UT0ZZ 599 UR05";
  Put("UT0ZZ.log", Cabrillo("UT0ZZ", kSoCw + "CONTEST: VONDREL-DX\n",
                            {"14025 CW 2026-12-19 1200 UT0ZZ 599 UR05 DL1ZZZ 599 001",
                             "7025 CW 2026-12-19 1210 UT0ZZ 599 UR05 DL2ZZZ 599 001",
                             "14200 PH 2026-12-19 1220 UT0ZZ 59 UR05 DL3ZZZ 59 001",
                             "14025 CW 2026-12-19 1230 UT0ZZ 599 UR05 DL4ZZZ 599 001"}));
  Put("DL1ZZZ.log", Cabrillo("DL1ZZZ", kSoCw + "CONTEST: CQ-WW-CW\n", {"14025 CW 2026-12-19 1200 DL1ZZZ" + work}));
  Put("DL2ZZZ.log", Cabrillo("DL2ZZZ", "CATEGORY-OPERATOR: SINGLE-OP\nCATEGORY-BAND: 20M\nCATEGORY-MODE: MIXED\n",
                             {"14025 CW 2026-12-19 1100 DL2ZZZ 599 001 OK1ZZZ 599 001",
                              "7025 CW 2026-12-19 1210 DL2ZZZ" + work, "3525 CW 2026-12-19 1215 DL2ZZZ" + work}));
  Put("DL3ZZZ.log", Cabrillo("DL3ZZZ", kSoCw + "CLAIMED-SCORE: 999\n",
                             {"14025 CW 2026-12-19 1100 DL3ZZZ 599 001 OK1ZZZ 599 001",
                              "14200 PH 2026-12-19 1220 DL3ZZZ 59 001 UT0ZZ 59 UR05"}));
  auto putDl4 = [&](const std::string& header) {
    Put("DL4ZZZ.log", Cabrillo("DL4ZZZ", kSoCw + header, {"14025 CW 2026-12-19 1230 DL4ZZZ" + work}));
  };
  putDl4("");
  ASSERT_EQ(Run({}).status, 0);
  // The right claimed score in the header is no warning.
  putDl4("CLAIMED-SCORE: " + ResultRow(Result("results.csv"), "DL4ZZZ").at(3) + "\n");
  const Outcome o = Run({});
  ASSERT_EQ(o.status, 0) << o.err;
  const std::string claimed = ResultRow(Result("results.csv"), "DL3ZZZ").at(3);
  struct Expect {
    std::string call, warning;
  };
  const std::vector<Expect> expected = {
      {"DL1ZZZ", "CONTEST: CQ-WW-CW is another contest than the Vondrel DX Contest (VONDREL-DX or VONDREL-DX-CONTEST)"},
      {"DL2ZZZ", "a 20M entry with 2 QSO lines on other bands (first: line 7, 7 MHz)"},
      {"DL3ZZZ", "CLAIMED-SCORE: 999 in the header, but the log claims " + claimed + " by the rules"},
      {"DL3ZZZ", "a CW entry with 1 QSO line in other modes (first: line 8, SSB)"},
      {"UT0ZZ", "a CW entry with 1 QSO line in other modes (first: line 9, SSB)"},
  };
  for (const Expect& e : expected) {
    EXPECT_NE(o.err.find("warning: " + (Logs() / (e.call + ".log")).string() + " (" + e.call + "): " + e.warning),
              std::string::npos)
        << e.warning << "\n"
        << o.err;
    EXPECT_NE(Result("reports/" + e.call + ".txt").find("\nWarning: " + e.warning + "\n"), std::string::npos)
        << e.warning;
  }
  // Those lines and no more: VONDREL-DX and the right claimed score are no warning.
  size_t lines = 0;
  for (size_t at = o.err.find("warning: "); at != std::string::npos; at = o.err.find("warning: ", at + 1)) ++lines;
  EXPECT_EQ(lines, expected.size()) << o.err;
  EXPECT_EQ(Result("reports/DL4ZZZ.txt").find("Warning"), std::string::npos);
}
#endif

}  // namespace
}  // namespace vdx::check
