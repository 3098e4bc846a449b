// vondrel-score check run as a program on real files in a temp folder: what DIR holds, the
// report's words, bad input named and skipped, and DIR replaced whole or not at all.
#ifdef VDX_SCORE_BIN
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/code_page.h"
#include "sqlite_fixture.h"
#include "tool_run.h"

namespace vdx::check {
namespace {

namespace fs = std::filesystem;
using sqlitetest::TempFolder;

using test::Outcome;
using test::ReadWhole;
using Stdout = test::Child::Stdout;

// A file name as the pages link to it.
std::string UrlSegmentOf(const std::string& name) {
  std::string out;
  for (const char c : name) out += c == '%' ? std::string("%25") : std::string(1, c);
  return out;
}

// Every file under a folder with its content.
std::map<std::string, std::string> Tree(const fs::path& dir) {
  // Keys are paths relative to dir, such as "reports/UT0ZZ.txt", so two trees compare equal when
  // names and bytes agree. Folders get no entry, so an empty one goes unnoticed. The iterator
  // throws when dir does not exist, so call this after a run that should have written it.
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) files[fs::relative(e.path(), dir).string()] = ReadWhole(e.path());
  return files;
}

std::string Log(const std::string& call, const std::vector<std::string>& qsos) {
  std::string s = "START-OF-LOG: 3.0\n";
  if (!call.empty()) s += "CALLSIGN: " + call + "\n";
  s += "CATEGORY-OPERATOR: SINGLE-OP\nCATEGORY-BAND: ALL\nCATEGORY-MODE: CW\n";
  for (const std::string& q : qsos) s += "QSO: " + q + "\n";
  return s + "END-OF-LOG:\n";
}

class CheckCli : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(Logs());
    Put("ut0zz.log", Log("UT0ZZ", {"14025 CW 2026-12-19 1200 UT0ZZ 599 UR05 DL1ZZZ 599 001",
                                   "14025 CW 2026-12-19 1201 UT0ZZ 599 UR05 DL1ABX 599 002",
                                   "14025 CW 2026-12-19 1210 UT0ZZ 599 UR05 OK1XY 599 004",
                                   "7025 CW 2026-12-19 1300 UT0ZZ 599 UR05 DL1ABC 599 003"}));
    Put("dl1zzz.log", Log("DL1ZZZ", {"14025 CW 2026-12-19 1200 DL1ZZZ 599 001 UT0ZZ 599 UR05"}));
    Put("dl1abc.log", Log("DL1ABC", {"14025 CW 2026-12-19 1431 DL1ABC 599 002 UT0ZZ 599 UR05"}));
  }
  fs::path Logs() const { return dir.Path() / "logs"; }
  fs::path Out() const { return dir.Path() / "results"; }
  void Put(const std::string& name, const std::string& text) const {
    std::ofstream(Logs() / name, std::ios::binary) << text;
  }
  // The check run with args; wrap goes before the program (prlimit, another user), out says
  // where its standard output goes.
  static Outcome Run(const std::vector<std::string>& args, const std::string& wrap = "", Stdout out = Stdout::File) {
    std::vector<std::string> argv{VDX_SCORE_BIN, "check"};
    argv.insert(argv.end(), args.begin(), args.end());
    return test::RunTool(argv, {.out = out, .shell = wrap});
  }
  // n logs that each worked UT0ZZ, and UT0ZZ's log of them all: more files than one batch of reading.
  void PutManyLogs(int n) const {
    std::vector<std::string> mine;
    for (int k = 0; k < n; ++k) {
      const std::string call = "DL" + std::to_string(k % 10) + std::string(1, static_cast<char>('A' + k / 10 % 26)) +
                               std::string(1, static_cast<char>('A' + k % 26)) + "Z";
      const std::string time = std::to_string(1000 + k / 60 * 100 + k % 60);
      mine.push_back("14025 CW 2026-12-19 " + time + " UT0ZZ 599 UR05 " + call + " 599 " + std::to_string(k + 1));
      Put(call + ".log", Log(call, {"14025 CW 2026-12-19 " + time + " " + call + " 599 " + std::to_string(k + 1) +
                                    " UT0ZZ 599 UR05"}));
    }
    Put("ut0zz.log", Log("UT0ZZ", mine));
  }
  // A prefix that runs the program as a user of its own, whom the system's limits hold (they do
  // not hold root): a user id no other process has, so that its count of processes is the
  // program's alone. The temp folder is opened to that user.
  std::string AsOtherUser() const {
    if (geteuid() != 0) return "";
    fs::permissions(dir.Path(), fs::perms::all);
    const std::string uid = std::to_string(60000 + getpid() % 5000);
    return "setpriv --reuid=" + uid + " --regid=" + uid + " --clear-groups ";
  }
  TempFolder dir;
};

TEST_F(CheckCli, WritesEveryFileWithTheReportsWords) {
  Put("dl1abc.log", Log("DL1ABC", {"14025 CW 2026-12-19 1201 DL1ABC 599 002 UT0ZZ 599 UR05",
                                   "3525 CW 2026-12-19 1300 DL1ABC 599 003 UT0ZZ 599 UR05"}));
  // An ADIF log takes part as a Cabrillo one does (its record begins on line 3).
  fs::remove(Logs() / "dl1zzz.log");
  Put("dl1zzz.adi",
      "ADIF export\n<EOH>\n<STATION_CALLSIGN:6>DL1ZZZ<CALL:5>UT0ZZ<BAND:3>20m<MODE:2>CW<QSO_DATE:8>20261219"
      "<TIME_ON:4>1200<STX:3>001<SRX_STRING:4>UR05<EOR>\n");
  const Outcome o = Run({Logs().string(), "--out", Out().string()});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.err, "");
  EXPECT_NE(o.out.find("checked 3 logs, 7 QSO lines in "), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("removed 0 dupe, 2 nil, 1 busted_call, 0 busted_exch, 0 out_of_period;"), std::string::npos)
      << o.out;
  const std::map<std::string, std::string> files = Tree(Out());
  for (const char* f : {"qsos.csv", "results.csv", "results.json", "index.html", "review.txt", "review.csv",
                        "reports/UT0ZZ.txt", "reports/DL1ABC.txt", "logs/UT0ZZ.html"})
    EXPECT_TRUE(files.contains(f)) << f;
  EXPECT_EQ(files.at("qsos.csv"),
            "log,line,status,call,band,mode,time,correct_call,correct_exch,partner_line\n"
            "DL1ABC,6,ok,UT0ZZ,14,CW,2026-12-19 1201,,,7\n"
            "DL1ABC,7,nil,UT0ZZ,3.5,CW,2026-12-19 1300,,,9\n"
            "DL1ZZZ,3,ok,UT0ZZ,14,CW,2026-12-19 1200,,,6\n"
            "UT0ZZ,6,ok,DL1ZZZ,14,CW,2026-12-19 1200,,,3\n"
            "UT0ZZ,7,busted_call,DL1ABX,14,CW,2026-12-19 1201,DL1ABC,,6\n"
            "UT0ZZ,8,unique,OK1XY,14,CW,2026-12-19 1210,,,\n"
            "UT0ZZ,9,nil,DL1ABC,7,CW,2026-12-19 1300,,,7\n");
  EXPECT_EQ(files.at("results.csv").substr(0, files.at("results.csv").find('\n')),
            "rank,call,category,claimed_score,qsos,valid,dupe,nil,busted_call,busted_exch,unverified,unique,points,"
            "oblast,dxcc,score,clock_offset");
  EXPECT_NE(files.at("results.csv").find(",DL1ZZZ,UNKNOWN,"), std::string::npos) << files.at("results.csv");
  const std::string& report = files.at("reports/UT0ZZ.txt");
  EXPECT_NE(report.find("line     7  DL1ABX       14   CW   2026-12-19 1201  busted: logged DL1ABX, DL1ABC's log "
                        "shows UT0ZZ at 1201; the call is DL1ABC\n"
                        "            DL1ABC's line 6: UT0ZZ 14 CW 2026-12-19 1201, sent 2, received UR05\n"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("unique: no other log has OK1XY"), std::string::npos) << report;
  // A QSO the other log has on another band: nil in both, and the report says where it is.
  EXPECT_NE(report.find("line     9  DL1ABC       7    CW   2026-12-19 1300  not in DL1ABC's log; it shows UT0ZZ on "
                        "3.5 CW at 1300 (line 7)"),
            std::string::npos)
      << report;
  // Nothing here for the organisers to look at.
  EXPECT_EQ(files.at("review.csv"), "call,file,reason,count,detail\n");
  EXPECT_NE(files.at("review.txt").find("\nClock or date offsets of an hour or more\nnone\n"), std::string::npos);
  EXPECT_NE(files.at("logs/UT0ZZ.html").find("Errors your log caused"), std::string::npos);
  EXPECT_NE(files.at("index.html").find("href=\"logs/UT0ZZ.html\""), std::string::npos);
  EXPECT_NE(files.at("logs/UT0ZZ.html").find("<svg"), std::string::npos);
}

TEST_F(CheckCli, BadInputIsNamedAndSkipped) {
  Put("garbage.txt", "this is no log\n");
  Put("dl1zzz-again.log", Log("DL1ZZZ", {"7025 CW 2026-12-19 1300 DL1ZZZ 599 001 UT0ZZ 599 UR05"}));
  Put("ur5ab.log", Log("", {"14025 CW 2026-12-19 1220 UR5AB 599 UR12 UT0ZZ 599 UR05"}));
  Put("evil.log", Log("../X<&>\"/B", {"14025 CW 2026-12-19 1230 ../X 599 1 UT0ZZ 599 UR05"}));
  // A byte that is no UTF-8 is a cp1252 letter (0xC4 is A with diaeresis); UTF-8 stays as it is.
  Put("umlaut.log", Log("DL\xC4Z", {"14025 CW 2026-12-19 1240 DL\xC4Z 599 1 UT0ZZ 599 UR05"}));
  Put("utf8.log", Log("DL\xC3\x84Y", {"14025 CW 2026-12-19 1250 DL\xC3\x84Y 599 1 UT0ZZ 599 UR05"}));
  // dl1zzz.log received after dl1zzz-again.log: the time counts, not the names.
  fs::last_write_time(Logs() / "dl1zzz.log",
                      fs::last_write_time(Logs() / "dl1zzz-again.log") + std::chrono::seconds(5));
  const Outcome o = Run({Logs().string(), (dir.Path() / "missing.log").string(), "--out", Out().string()});
  EXPECT_EQ(o.status, 2);
  EXPECT_NE(o.err.find("garbage.txt: neither a Cabrillo nor an ADIF log: skipped"), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("missing.log: no such file or folder: skipped"), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("warning: two logs of DL1ZZZ: " + (Logs() / "dl1zzz-again.log").string() + " is superseded by " +
                       (Logs() / "dl1zzz.log").string() + ", received later (by the files' modification times)"),
            std::string::npos)
      << o.err;
  EXPECT_NE(o.err.find("ur5ab.log has no CALLSIGN: checked as UR5AB"), std::string::npos) << o.err;
  const std::map<std::string, std::string> files = Tree(Out());
  const std::string& csv = files.at("qsos.csv");
  // The log received last is the one kept.
  EXPECT_NE(csv.find("DL1ZZZ,6,ok,UT0ZZ,14,CW"), std::string::npos) << csv;
  EXPECT_EQ(csv.find("DL1ZZZ,6,nil,UT0ZZ,7"), std::string::npos) << csv;
  EXPECT_NE(csv.find("UR5AB,5,"), std::string::npos) << csv;
  EXPECT_NE(csv.find("\"../X<&>\"\"/B\",6,"), std::string::npos) << csv;
  // Every file stays inside DIR, named from the callsign with nothing that leaves the folder.
  EXPECT_TRUE(files.contains("reports/%2E%2E_X%3C%26%3E%22_B.txt"));
  EXPECT_TRUE(files.contains("logs/%2E%2E_X%3C%26%3E%22_B.html"));
  for (const auto& [name, text] : files) EXPECT_EQ(name.find(".."), std::string::npos) << name;
  EXPECT_NE(
      files.at("index.html").find("href=\"logs/%252E%252E_X%253C%2526%253E%2522_B.html\">../X&lt;&amp;&gt;&quot;/B<"),
      std::string::npos);
  EXPECT_NE(files.at("results.json").find("\"call\": \"../X<&>\\\"/B\""), std::string::npos);
  EXPECT_NE(files.at("results.json").find("\"call\": \"DL\\u00c4Z\""), std::string::npos);
  EXPECT_NE(files.at("results.json").find("\"call\": \"DL\xC3\x84Y\""), std::string::npos);
  EXPECT_NE(files.at("index.html").find(">DL&#xC4;Z</a>"), std::string::npos);
  EXPECT_NE(files.at("index.html").find(">DL\xC3\x84Y</a>"), std::string::npos);
  EXPECT_TRUE(files.contains("reports/DL%C4Z.txt"));
}

// Callsigns too long for a file name: every log gets its files, under names of a bounded length
// that long calls differing only at their end do not share, and the pages link to them.
TEST_F(CheckCli, LongCallsGetBoundedNamesOfTheirOwn) {
  const std::string z248(248, 'Z');
  std::string cyrillic;
  for (int i = 0; i < 42; ++i) cyrillic += "\xD0\x96";
  const std::vector<std::string> calls = {"DL" + z248 + "A", "DL" + z248 + "B", cyrillic, "DL1ZZZ/QRP"};
  std::vector<std::string> worked;
  for (size_t k = 0; k < calls.size(); ++k) {
    const std::string time = std::to_string(1400 + k);
    Put("long" + std::to_string(k) + ".log",
        Log(calls[k], {"14025 CW 2026-12-19 " + time + " " + calls[k] + " 599 001 UT0ZZ 599 UR05"}));
    worked.push_back("14025 CW 2026-12-19 " + time + " UT0ZZ 599 UR05 " + calls[k] + " 599 001");
  }
  Put("ut0zz.log", Log("UT0ZZ", worked));
  const Outcome o = Run({Logs().string(), "--out", Out().string()});
  ASSERT_EQ(o.status, 0) << o.err;
  const std::map<std::string, std::string> files = Tree(Out());
  std::set<std::string> reports, pages;
  for (const auto& [name, text] : files) {
    const fs::path p(name);
    if (p.parent_path() == "reports") reports.insert(p.stem().string());
    if (p.parent_path() == "logs") pages.insert(p.stem().string());
    EXPECT_LE(p.filename().string().size(), 85u) << name;
  }
  EXPECT_EQ(reports.size(), 7u) << "DL1ZZZ, DL1ABC, UT0ZZ and the four above";
  EXPECT_EQ(pages, reports);
  for (const char* ordinary : {"UT0ZZ", "DL1ZZZ", "DL1ABC", "DL1ZZZ_QRP"}) EXPECT_TRUE(reports.contains(ordinary));
  // Each call's own report, and a link from the index to each page.
  for (const std::string& name : reports)
    EXPECT_NE(files.at("index.html").find("href=\"logs/" + UrlSegmentOf(name) + ".html\""), std::string::npos) << name;
  for (const std::string& call : calls) {
    size_t found = 0;
    for (const std::string& name : reports)
      found += files.at("reports/" + name + ".txt").find("log check of " + call + "\n") != std::string::npos;
    EXPECT_EQ(found, 1u) << call;
  }
}

// Texts a spreadsheet would run are text in both CSV files; the numbers of the check stay numbers
// (a clock an hour behind is -60).
TEST_F(CheckCli, CellsASpreadsheetWouldRunAreText) {
  std::vector<std::string> mine;
  for (int k = 1; k <= 3; ++k) {
    const std::string call = "UT" + std::to_string(k) + "ZZ", serial = "00" + std::to_string(k);
    Put(call + ".log",
        Log(call, {"14025 CW 2026-12-19 12" + std::to_string(k) + "0 " + call + " 599 UR05 =1+2 599 " + serial}));
    mine.push_back("14025 CW 2026-12-19 11" + std::to_string(k) + "0 =1+2 599 " + serial + " " + call + " 599 UR05");
  }
  mine.push_back("14025 CW 2026-12-19 1150 =1+2 599 004 -ZZ 599 @A1");
  std::string log = Log("=1+2", mine);
  log.replace(log.find("SINGLE-OP"), 9, "+CMD|' /C calc'!A0");
  Put("formula.log", log);
  const Outcome o = Run({Logs().string(), "--out", Out().string()});
  ASSERT_EQ(o.status, 0) << o.err;
  const std::map<std::string, std::string> files = Tree(Out());
  EXPECT_NE(files.at("results.csv").find("\n1,\"'=1+2\",\"'+CMD|' /C CALC'!A0 ALL CW\",93,4,4,0,0,0,0,0,1,"),
            std::string::npos)
      << files.at("results.csv");
  EXPECT_NE(files.at("results.csv").find(",-60\n"), std::string::npos) << files.at("results.csv");
  const std::string& qsos = files.at("qsos.csv");
  EXPECT_NE(qsos.find("\n\"'=1+2\",6,ok,UT1ZZ,14,CW,2026-12-19 1110,,,6\n"), std::string::npos) << qsos;
  EXPECT_NE(qsos.find("\n\"'=1+2\",9,unique,\"'-ZZ\",14,CW,2026-12-19 1150,,,\n"), std::string::npos) << qsos;
  EXPECT_NE(qsos.find("\nUT2ZZ,6,ok,\"'=1+2\",14,CW,2026-12-19 1220,,,7\n"), std::string::npos) << qsos;
  EXPECT_TRUE(files.contains("reports/%3D1%2B2.txt"));
}

// One contest of logs in a code page and in UTF-8: every file holds their texts as UTF-8, and a
// byte the page leaves free as U+FFFD, never as a C1 control, which HTML refuses.
TEST_F(CheckCli, EveryFileHoldsTheLogsTextsAsUtf8) {
  struct Case {
    std::string page, letter, utf8;  // the page, a letter of it as its byte and as UTF-8
    std::string free, freeName;      // a byte the page leaves free, and its file name
  };
  for (const Case& c :
       {Case{"1252", "\xC4", "\xC3\x84", "\x90", "DL%90X"}, Case{"1251", "\xC6", "\xD0\x96", "\x98", "DL%98X"}}) {
    SCOPED_TRACE("cp" + c.page);
    const std::string paged = "DL" + c.letter + "Z", inUtf8 = "DL" + c.utf8 + "Y", free = "DL" + c.free + "X";
    std::string log = Log(paged, {"14025 CW 2026-12-19 1240 " + paged + " 599 1 UT0ZZ 599 UR05"});
    log.replace(log.find("SINGLE-OP"), 9, "SINGLE-OP-" + c.letter);
    Put("paged.log", log);
    // One line of both: the log's own call in UTF-8, the call worked in the code page.
    Put("utf8.log", Log(inUtf8, {"14025 CW 2026-12-19 1250 " + inUtf8 + " 599 1 UT0ZZ 599 UR05",
                                 "14025 CW 2026-12-19 1251 " + inUtf8 + " 599 2 " + paged + " 599 1"}));
    Put("free.log", Log(free, {"14025 CW 2026-12-19 1255 " + free + " 599 1 UT0ZZ 599 UR05"}));
    const Outcome o = Run({Logs().string(), "--out", Out().string(), "--codepage", c.page});
    ASSERT_EQ(o.status, 0) << o.err;
    const std::map<std::string, std::string> files = Tree(Out());
    for (const auto& [name, text] : files) {
      SCOPED_TRACE(name);
      for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        const size_t n = b < 0x80 ? 1 : Utf8SequenceLength(std::string_view(text).substr(i));
        ASSERT_GT(n, 0u) << "no UTF-8 at byte " << i;
        EXPECT_FALSE(b == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) << "a C1 control at " << i;
        i += n;
      }
      EXPECT_FALSE(std::regex_search(text, std::regex("&#x0*[89][0-9A-Fa-f];"))) << "a C1 control reference";
    }
    const std::string letterZ = "DL" + c.utf8 + "Z", replaced = "DL\xEF\xBF\xBDX";
    for (const std::string& call : {letterZ, inUtf8, replaced}) {
      EXPECT_NE(files.at("qsos.csv").find("\n" + call + ","), std::string::npos) << call;
      EXPECT_NE(files.at("results.csv").find("," + call + ","), std::string::npos) << call;
    }
    EXPECT_NE(files.at("results.csv").find("," + letterZ + ",SINGLE-OP-" + c.utf8 + " ALL CW,"), std::string::npos);
    EXPECT_NE(files.at("qsos.csv").find("\n" + inUtf8 + ",7,nil," + letterZ + ",14,CW,"), std::string::npos)
        << files.at("qsos.csv");
    // File names are made of the bytes, as before.
    const std::string& report = files.at("reports/DL%" + std::string(c.page == "1252" ? "C4" : "C6") + "Z.txt");
    EXPECT_NE(report.find("log check of " + letterZ + "\nCategory: SINGLE-OP-" + c.utf8 + " ALL CW\n"),
              std::string::npos)
        << report;
    const std::string& mixed = files.at("reports/DL%" + std::string(c.page == "1252" ? "C3%84" : "D0%96") + "Y.txt");
    EXPECT_NE(mixed.find("line     7  " + letterZ + "         14   CW   2026-12-19 1251  not in " + letterZ + "'s log"),
              std::string::npos)
        << mixed;
    EXPECT_NE(files.at("reports/" + c.freeName + ".txt").find("log check of " + replaced + "\n"), std::string::npos);
    // The pages write the page's letters as references, and the free byte as U+FFFD's.
    EXPECT_NE(files.at("index.html").find(">DL&#x" + std::string(c.page == "1252" ? "C4" : "416") + ";Z</a>"),
              std::string::npos);
    EXPECT_NE(files.at("index.html").find(">" + inUtf8 + "</a>"), std::string::npos);
    EXPECT_NE(files.at("logs/" + c.freeName + ".html").find("<h1>DL&#xFFFD;X</h1>"), std::string::npos);
    EXPECT_NE(files.at("results.json").find("\"call\": \"DL\\ufffdX\""), std::string::npos);
  }
}

// More logs than one batch of reading: the logs are read side by side, and the results are the
// same bytes on every run.
TEST_F(CheckCli, ResultsDoNotDependOnTheOrderOfReading) {
  PutManyLogs(150);
  ASSERT_EQ(Run({Logs().string(), "--out", Out().string()}).status, 0);
  const std::map<std::string, std::string> first = Tree(Out());
  EXPECT_NE(first.at("qsos.csv").find("UT0ZZ,155,ok,"), std::string::npos);
  for (int run = 0; run < 2; ++run) {
    ASSERT_EQ(Run({Logs().string(), "--out", Out().string()}).status, 0);
    EXPECT_EQ(Tree(Out()), first);
  }
}

TEST_F(CheckCli, ResultsFolderIsReplacedWholeOrNotAtAll) {
  ASSERT_EQ(Run({Logs().string(), "--out", Out().string()}).status, 0);
  const std::map<std::string, std::string> first = Tree(Out());
  ASSERT_TRUE(first.contains("reports/DL1ABC.txt"));

  // Runs that fail write nothing: no readable log; a bad country file (status 1); DIR's place
  // taken by a file, refused before anything is read (status 2).
  fs::create_directories(dir.Path() / "bad");
  std::ofstream(dir.Path() / "bad" / "x.log") << "no log\n";
  std::ofstream(dir.Path() / "cty.dat") << "this is no country file\n";
  const struct {
    std::vector<std::string> args;
    int status;
  } failing[] = {
      {{(dir.Path() / "bad").string(), "--out", Out().string()}, 1},
      {{Logs().string(), "--out", Out().string(), "--cty", (dir.Path() / "cty.dat").string()}, 1},
      {{Logs().string(), "--out", (dir.Path() / "cty.dat").string()}, 2},
  };
  for (const auto& f : failing) {
    const Outcome o = Run(f.args);
    EXPECT_EQ(o.status, f.status) << o.err;
    EXPECT_EQ(Tree(Out()), first);
  }
  // Nothing is left beside DIR.
  std::vector<std::string> beside;
  for (const auto& e : fs::directory_iterator(dir.Path())) beside.push_back(e.path().filename().string());
  std::sort(beside.begin(), beside.end());
  EXPECT_EQ(beside, (std::vector<std::string>{"bad", "cty.dat", "logs", "results"}));

  // A run that succeeds replaces DIR whole: DL1ABC's report goes with its log.
  fs::remove(Logs() / "dl1abc.log");
  ASSERT_EQ(Run({Logs().string(), "--out", Out().string()}).status, 0);
  const std::map<std::string, std::string> second = Tree(Out());
  EXPECT_FALSE(second.contains("reports/DL1ABC.txt"));
  EXPECT_TRUE(second.contains("reports/UT0ZZ.txt"));
}

// Every file under a folder with its content, hidden ones and links (as their targets) included:
// what a refused run must leave as it was.
std::map<std::string, std::string> Everything(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (auto it = fs::recursive_directory_iterator(dir); it != fs::recursive_directory_iterator(); ++it) {
    const std::string name = fs::relative(it->path(), dir).string();
    files[name] = it->is_symlink()        ? "-> " + fs::read_symlink(it->path()).string()
                  : it->is_regular_file() ? ReadWhole(it->path())
                                          : "folder";
  }
  return files;
}

// --out refused before anything is read or written: DIR an input, holding one or inside one; a
// folder of other files; a link. Nothing under the temp folder changes.
TEST_F(CheckCli, OutFolderThatIsNotTheChecksOwnIsRefused) {
  const fs::path d = dir.Path();
  fs::create_directories(d / "c2" / "logs");
  fs::copy_file(Logs() / "ut0zz.log", d / "c2" / "logs" / "ut0zz.log");
  std::ofstream(d / "c2" / "notes.txt") << "the organisers' notes\n";
  fs::create_directories(d / "c3");
  std::ofstream(d / "c3" / "cty.dat") << "any\n";
  ASSERT_EQ(Run({Logs().string(), "--out", Out().string()}).status, 0);
  fs::create_directory_symlink(Out(), d / "link");
  fs::create_directory_symlink(Logs(), d / "logs-link");
  const std::string logs = Logs().string();
  struct Case {
    std::vector<std::string> args;
    std::string why;
  };
  const std::vector<Case> cases = {
      {{logs, "--out", logs}, "is the input " + logs + " itself"},
      {{logs, "--out", logs + "/../logs/"}, "is the input " + logs + " itself"},
      {{(d / "logs-link").string(), "--out", logs}, "is the input " + (d / "logs-link").string() + " itself"},
      {{(d / "c2" / "logs").string(), "--out", (d / "c2").string()}, "holds the input " + (d / "c2" / "logs").string()},
      {{(Logs() / "ut0zz.log").string(), "--out", logs}, "holds the input " + (Logs() / "ut0zz.log").string()},
      {{logs, "--out", (Logs() / "results").string()}, "lies inside the input " + logs},
      {{logs, "--out", (d / "c3").string(), "--cty", (d / "c3" / "cty.dat").string()}, "holds the input "},
      {{logs, "--out", (d / "c2").string()},
       "holds files that vondrel-score check did not write (it has no "
       ".vondrel-check)"},
      {{logs, "--out", (d / "link").string()}, "is a symbolic link (to " + Out().string() + ")"},
      {{logs, "--out", "/"}, "is the root of a file system"},
  };
  const std::map<std::string, std::string> before = Everything(d);
  for (const Case& c : cases) {
    const Outcome o = Run(c.args);
    EXPECT_EQ(o.status, 2) << c.args.back() << ": " << o.err;
    EXPECT_NE(o.err.find(": " + c.why), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("; nothing written\n"), std::string::npos) << o.err;
    EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << "one line: " << o.err;
    EXPECT_EQ(Everything(d), before) << c.args.back();
  }
}

// --out that may be replaced: a new folder with missing parents, an empty one, the marked results
// of an earlier run (whose files all go).
TEST_F(CheckCli, OutFolderThatIsNewEmptyOrTheChecksIsWritten) {
  fs::create_directories(dir.Path() / "empty");
  for (const fs::path& out : {dir.Path() / "a" / "b" / "results", dir.Path() / "empty", Out(), Out()}) {
    const Outcome o = Run({Logs().string(), "--out", out.string()});
    ASSERT_EQ(o.status, 0) << out << ": " << o.err;
    const std::map<std::string, std::string> files = Tree(out);
    EXPECT_TRUE(files.contains(".vondrel-check")) << out;
    EXPECT_TRUE(files.contains("reports/UT0ZZ.txt")) << out;
    EXPECT_FALSE(files.contains("stale.txt")) << out;
    std::ofstream(out / "stale.txt") << "from before\n";
  }
}

// What a run stopped while replacing DIR leaves beside it: its hidden folders that carry the
// marker are removed by the next run (a folder without the marker is nobody's to remove), and a
// DIR it took away is put back, even by a run that then fails. The process numbers in the names
// are above any the system gives: no run of them is still at work.
TEST_F(CheckCli, WhatAStoppedRunLeftIsCleanedAndDirPutBack) {
  ASSERT_EQ(Run({Logs().string(), "--out", Out().string()}).status, 0);
  const std::map<std::string, std::string> first = Tree(Out());
  for (const char* name : {".results.new-2147483000-1", ".results.old-2147483000-2"})
    fs::copy(Out(), dir.Path() / name, fs::copy_options::recursive);
  fs::create_directories(dir.Path() / ".results.new-2147483000-3");
  std::ofstream(dir.Path() / ".results.new-2147483000-3" / "mine.txt") << "not the check's\n";
  Outcome o = Run({Logs().string(), "--out", Out().string()});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_FALSE(fs::exists(dir.Path() / ".results.new-2147483000-1"));
  EXPECT_FALSE(fs::exists(dir.Path() / ".results.old-2147483000-2"));
  EXPECT_TRUE(fs::exists(dir.Path() / ".results.new-2147483000-3" / "mine.txt"));
  EXPECT_NE(o.err.find("removed " + (dir.Path() / ".results.old-2147483000-2").string()), std::string::npos) << o.err;
  EXPECT_EQ(Tree(Out()), first);

  // DIR gone, the old results hidden: a run with no readable log writes nothing but puts DIR back.
  fs::rename(Out(), dir.Path() / ".results.old-2147483000-4");
  fs::create_directories(dir.Path() / "bad");
  std::ofstream(dir.Path() / "bad" / "x.log") << "no log\n";
  o = Run({(dir.Path() / "bad").string(), "--out", Out().string()});
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.err.find(Out().string() + ": put back from .results.old-2147483000-4"), std::string::npos) << o.err;
  EXPECT_EQ(Tree(Out()), first);
  EXPECT_FALSE(fs::exists(dir.Path() / ".results.old-2147483000-4"));
}

// Threads that cannot be started (the user's process limit reached) leave the work to the
// threads that did start, or to the one there is: the same results, no abort.
TEST_F(CheckCli, ThreadsThatCannotStartLeaveTheWorkToFewer) {
  PutManyLogs(100);
  ASSERT_EQ(Run({Logs().string(), "--out", Out().string()}).status, 0);
  const std::map<std::string, std::string> whole = Tree(Out());
  // The leak check at exit needs a thread of its own.
  const std::string user = AsOtherUser() + "env ASAN_OPTIONS=detect_leaks=0 ";
  for (const char* limit : {"1", "3"}) {
    const fs::path out = dir.Path() / (std::string("limited-") + limit);
    const Outcome o =
        Run({Logs().string(), "--out", out.string()}, std::string("prlimit --nproc=") + limit + " -- " + user);
    EXPECT_EQ(o.status, 0) << limit << ": " << o.err;
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(Tree(out), whole) << limit;
  }
}

// No control byte of a log's CALLSIGN or of a file's name reaches the terminal: each message is one
// line, its bytes escaped as the scorer's are.
TEST_F(CheckCli, ControlBytesOfCallsAndFileNamesAreEscaped) {
  Put("one.log", Log("UT0ZZ\x1b[2J", {"14025 CW 2026-12-19 1230 UT0ZZ 599 UR05 DL1ZZZ 599 001"}));
  Put("two.log", Log("UT0ZZ\x1b[2J", {"14025 CW 2026-12-19 1231 UT0ZZ 599 UR05 DL1ZZZ 599 002"}));
  Put("ur5ab\x1b]0;owned\x07\nx.log", Log("", {"14025 CW 2026-12-19 1220 UR5AB 599 UR12 UT0ZZ 599 UR05"}));
  // CSI as a C1 control acts as ESC [ does (CSI J clears the screen): in UTF-8 and as a byte of a
  // code page.
  Put("three.log", Log("UT1ZZ\xC2\x9BJ", {"14025 CW 2026-12-19 1232 UT1ZZ 599 UR05 DL1ZZZ 599 003"}));
  Put("four.log", Log("UT1ZZ\xC2\x9BJ", {"14025 CW 2026-12-19 1233 UT1ZZ 599 UR05 DL1ZZZ 599 004"}));
  Put("ur6ab\x9BJ.log", Log("", {"14025 CW 2026-12-19 1221 UR6AB 599 UR12 UT0ZZ 599 UR05"}));
  const fs::path out = dir.Path() / "results\x1b[2J";
  const Outcome o = Run({Logs().string(), "--out", out.string()});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.err.find("two logs of UT0ZZ\\x1b[2J: "), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("ur5ab\\x1b]0;owned\\x07\\nx.log has no CALLSIGN"), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("two logs of UT1ZZ\\xc2\\x9bJ: "), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("ur6ab\\x9bJ.log has no CALLSIGN"), std::string::npos) << o.err;
  EXPECT_NE(o.out.find("results in " + dir.Path().string() + "/results\\x1b[2J\n"), std::string::npos) << o.out;
  for (const std::string& text : {o.err, o.out}) {
    EXPECT_EQ(text.find('\x1b'), std::string::npos);
    EXPECT_EQ(text.find('\x07'), std::string::npos);
    EXPECT_EQ(text.find('\x9b'), std::string::npos);
  }
  std::istringstream lines(o.err);
  for (std::string line; std::getline(lines, line);) EXPECT_EQ(line.rfind("vondrel-score: ", 0), 0u) << line;
}

// A folder's subfolders are read; whatever it holds that is no file, or cannot be listed, is named
// with its reason and counted as skipped (status 2), each for itself.
TEST_F(CheckCli, EveryEntryOfAFolderIsReadOrNamed) {
  fs::create_directories(Logs() / "MO" / "deeper");
  fs::create_directories(Logs() / "SO");
  fs::rename(Logs() / "dl1zzz.log", Logs() / "SO" / "dl1zzz.log");
  fs::rename(Logs() / "dl1abc.log", Logs() / "MO" / "deeper" / "dl1abc.log");
  fs::create_directories(Logs() / "locked");
  std::ofstream(Logs() / "locked" / "x.log") << Log("OK1XY", {"14025 CW 2026-12-19 1210 OK1XY 599 1 UT0ZZ 599 UR05"});
  fs::permissions(Logs() / "locked", fs::perms::none);
  fs::create_symlink("loop", Logs() / "loop");
  fs::create_directory_symlink("..", Logs() / "MO" / "up");
  fs::create_directories(Out());
  fs::permissions(Out(), fs::perms::all);
  fs::create_directory_symlink(Out(), Logs() / "MO" / "results");  // named, not read, not counted
  ASSERT_EQ(mkfifo((Logs() / "fifo").c_str(), 0644), 0);
  fs::create_symlink("nowhere", Logs() / "zz-dangling");  // the last entry
  const Outcome o = Run({Logs().string(), "--out", Out().string()}, AsOtherUser());
  fs::permissions(Logs() / "locked", fs::perms::owner_all);
  EXPECT_EQ(o.status, 2) << o.err;
  const std::string l = Logs().string();
  EXPECT_EQ(o.err, "vondrel-score: " + l + "/MO/results: the results folder (or one beside it): not read\n" +
                       "vondrel-score: " + l + "/MO/up: a folder read already (through a link): skipped\n" +
                       "vondrel-score: " + l + "/fifo: a FIFO, no file: skipped\n" + "vondrel-score: " + l +
                       "/locked: a folder that cannot be listed (Permission denied): skipped\n" +
                       "vondrel-score: " + l + "/loop: a link in a loop: skipped\n" + "vondrel-score: " + l +
                       "/zz-dangling: a link to nothing (nowhere): skipped\n");
  EXPECT_NE(o.out.find("checked 3 logs, 6 QSO lines"), std::string::npos) << o.out;
  const std::string csv = ReadWhole(Out() / "qsos.csv");
  EXPECT_NE(csv.find("DL1ABC,6,"), std::string::npos) << csv;
  EXPECT_NE(csv.find("DL1ZZZ,6,ok,"), std::string::npos) << csv;
}

// A file is one log however often it is reached: given twice, given and inside a folder given,
// linked to from its folder; a folder given twice or inside another given is read once. None of
// them is a second log of its callsign, and nothing is skipped.
TEST_F(CheckCli, AFileOrFolderReachedTwiceIsReadOnce) {
  fs::create_directories(Logs() / "SO");
  fs::rename(Logs() / "dl1zzz.log", Logs() / "SO" / "dl1zzz.log");
  fs::create_symlink("SO/dl1zzz.log", Logs() / "zz-latest.log");
  const std::string l = Logs().string(), file = l + "/SO/dl1zzz.log";
  struct Case {
    std::vector<std::string> inputs;
    std::string said;  // what stderr says beside the link's line
  };
  for (const Case& c :
       {Case{{l}, ""}, Case{{l, l + "/"}, l + "/: a folder read already: read once\n"}, Case{{l + "/SO", l}, ""},
        Case{{l, l + "/SO"}, l + "/SO: a folder read already: read once\n"}, Case{{file, l}, ""},
        Case{{file, l + "/SO/../SO/dl1zzz.log", l},
             l + "/SO/../SO/dl1zzz.log: the same file as " + file + ": read once\n"}}) {
    SCOPED_TRACE(testing::PrintToString(c.inputs));
    std::vector<std::string> args = c.inputs;
    args.insert(args.end(), {"--out", Out().string()});
    const Outcome o = Run(args);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.out.find("checked 3 logs, 6 QSO lines"), std::string::npos) << o.out;
    std::string err = o.err;
    const std::string link = "vondrel-score: " + l + "/zz-latest.log: the same file as " + file + ": read once\n";
    ASSERT_NE(err.find(link), std::string::npos) << err;
    err.erase(err.find(link), link.size());
    EXPECT_EQ(err, c.said.empty() ? "" : "vondrel-score: " + c.said);
    EXPECT_EQ(ReadWhole(Out() / "superseded.csv"), "call,file,superseded_by,received_by\n");
  }
}

// Stdout closed or full after the results are written: they are in place, whole, and the status
// says so (3), not "nothing written".
TEST_F(CheckCli, StdoutLostAfterTheResultsIsStatusThree) {
  for (const Stdout to : {Stdout::DevFull, Stdout::Closed}) {
    const Outcome o = Run({Logs().string(), "--out", Out().string()}, "", to);
    EXPECT_EQ(o.status, 3) << (to == Stdout::DevFull ? "full: " : "closed: ") << o.err;
    EXPECT_NE(o.err.find("vondrel-score: standard output: cannot be written: "), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("vondrel-score: written in full all the same: " + Out().string() + "\n"), std::string::npos)
        << o.err;
    const std::map<std::string, std::string> files = Tree(Out());
    EXPECT_TRUE(files.contains("reports/UT0ZZ.txt"));
    EXPECT_TRUE(files.contains(".vondrel-check"));
  }
}

// A log too large for the memory at hand costs that log, named, not the contest. Sanitized builds
// cannot run under an address space limit: there the test has nothing to run.
TEST_F(CheckCli, ALogTooLargeForTheMemoryIsNamedAndSkipped) {
  const std::string limit = "ulimit -v 150000 && ";
  if (Run({"--help"}, limit).status != 0) GTEST_SKIP() << "the program does not start under ulimit -v (sanitizers)";
  {
    std::ofstream big(Logs() / "big.log", std::ios::binary);
    big << "START-OF-LOG: 3.0\nCALLSIGN: OK1XY\n";
    for (int k = 0; k < 600000; ++k)
      big << "QSO: 14025 CW 2026-12-19 1210 OK1XY 599 " << k % 1000 << " UT" << k % 10 << "ZZ 599 UR05\n";
    big << "END-OF-LOG:\n";
  }
  const Outcome o = Run({Logs().string(), "--out", Out().string()}, limit);
  EXPECT_EQ(o.status, 2) << o.err;
  EXPECT_NE(o.err.find((Logs() / "big.log").string() + ": out of memory while reading it: skipped"), std::string::npos)
      << o.err;
  EXPECT_NE(o.out.find("checked 3 logs"), std::string::npos) << o.out;
}

// A log dated a day ahead on every line: named on stderr with its offset; its lines judged at
// the corrected times, or out of the period with --offset-lines out; its partners keep theirs.
TEST_F(CheckCli, ADateADayOffIsNamedAndItsLinesRuledByOffsetLines) {
  for (const char* f : {"ut0zz.log", "dl1zzz.log", "dl1abc.log"}) fs::remove(Logs() / f);
  std::vector<std::string> mine;
  for (int k = 1; k <= 3; ++k) {
    const std::string call = "DL" + std::to_string(k) + "ZZZ", time = std::to_string(1200 + 10 * k);
    mine.push_back("14025 CW 2026-12-20 " + time + " UT0ZZ 599 UR05 " + call + " 599 001");
    Put(call + ".log", Log(call, {"14025 CW 2026-12-19 " + time + " " + call + " 599 001 UT0ZZ 599 UR05"}));
  }
  Put("ut0zz.log", Log("UT0ZZ", mine));
  const std::vector<std::string> args = {Logs().string(),    "--out",           Out().string(), "--period",
                                         "2026-12-19T12:00", "2026-12-20T12:00"};
  struct Rule {
    std::vector<std::string> option;
    const char* summary;
  };
  for (const Rule& r : {Rule{{}, "removed 0 dupe, 0 nil, 0 busted_call, 0 busted_exch, 0 out_of_period; counted 6 ok"},
                        Rule{{"--offset-lines", "ok"}, "0 out_of_period; counted 6 ok"},
                        Rule{{"--offset-lines", "out"}, "3 out_of_period; counted 3 ok"}}) {
    std::vector<std::string> a = args;
    a.insert(a.end(), r.option.begin(), r.option.end());
    const Outcome o = Run(a);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.out.find(r.summary), std::string::npos) << o.out;
    EXPECT_NE(o.err.find("warning: UT0ZZ (" + (Logs() / "ut0zz.log").string() + "): its times are 1 day ahead of"),
              std::string::npos)
        << o.err;
    EXPECT_NE(ReadWhole(Out() / "results.csv").find(",1440\n"), std::string::npos);
  }
  const Outcome bad = Run({Logs().string(), "--out", Out().string(), "--offset-lines", "keep"});
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.err.find("--offset-lines takes ok or out, not keep"), std::string::npos) << bad.err;
}

}  // namespace
}  // namespace vdx::check
#endif
