// The entrant's report and the organisers' review list on a small hand-made contest of real
// Cabrillo files, checked with Debian's cty.dat, in which every part of a report has something
// to say: a busted call with the partner's line quoted, a nil, a unique with a possible call,
// stations that busted the entrant's call and exchange, a partner's clock an hour ahead, a log
// renumbered after a deleted QSO and the errors it caused, and a superseded file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "check/contest_check.h"
#include "check/contest_logs.h"
#include "check/entry_warnings.h"
#include "check/log_file.h"
#include "check/log_report.h"
#include "logs/cty_file.h"
#include "scoring/contest_rules.h"
#include "sqlite_fixture.h"

namespace vdx::check {
namespace {

namespace fs = std::filesystem;

struct Qso {
  std::string freq, time, sent, call, rcvd;
  bool struck = false;  // an X-QSO: line
};
struct Log {
  std::string file, call;
  std::vector<Qso> qsos;  // CW, 2026-12-19; the first is line 6 of the file
  std::string band = "ALL";
};

std::string CabrilloOf(const Log& log) {
  std::string s = "START-OF-LOG: 3.0\nCALLSIGN: " + log.call +
                  "\nCATEGORY-OPERATOR: SINGLE-OP\nCATEGORY-BAND: " + log.band + "\nCATEGORY-MODE: CW\n";
  for (const Qso& q : log.qsos)
    s += (q.struck ? "X-QSO: " : "QSO: ") + q.freq + " CW 2026-12-19 " + q.time + " " + log.call + " 599 " + q.sent +
         " " + q.call + " 599 " + q.rcvd + "\n";
  return s + "END-OF-LOG:\n";
}

// UT0ZZ, the entrant whose report has every part, and its partners; DL9ZZZ, renumbered after it
// deleted the QSO it numbered 004, and the UR stations that copied the numbers it really sent.
std::vector<Log> Contest() {
  std::vector<Log> logs = {
      {"ut0zz.log",
       "UT0ZZ",
       {{"14025", "1200", "UR05", "DL1ABX", "001"},    // line 6: busted, DL1ABC was worked
        {"14025", "1205", "UR05", "DL2ZZZ", "001"},    // 7: ok; DL2ZZZ logged UT0ZX
        {"14025", "1210", "UR05", "DL3ZZZ", "001"},    // 8: ok; DL3ZZZ copied UR15
        {"7025", "1230", "UR05", "DL4ZZZ", "002"},     // 9: not in DL4ZZZ's log
        {"14025", "1240", "UR05", "OK1ABD", "005"},    // 10: unique, one edit from OK1ABC
        {"14025", "1250", "UR05", "DL5ZZZ", "099"}}},  // 11: busted exchange; DL5ZZZ an hour ahead
      {"dl1abc.log", "DL1ABC", {{"14025", "1200", "001", "UT0ZZ", "UR05"}, {"14025", "1300", "002", "DL5ZZZ", "002"}}},
      {"dl2zzz.log", "DL2ZZZ", {{"14025", "1205", "001", "UT0ZX", "UR05"}}},
      {"dl3zzz.log", "DL3ZZZ", {{"14025", "1210", "001", "UT0ZZ", "UR15"}, {"14025", "1310", "002", "DL5ZZZ", "003"}}},
      // A 40 m entry that worked 20 m: the category its QSO contradicts.
      {"dl4zzz.log", "DL4ZZZ", {{"14025", "1330", "001", "DL3ZZZ", "003"}}, "40M"},
      {"dl5zzz.log",
       "DL5ZZZ",
       {{"14025", "1350", "001", "UT0ZZ", "UR05"},
        {"14025", "1400", "002", "DL1ABC", "002"},
        {"14025", "1410", "003", "DL3ZZZ", "002"},
        {"14025", "1420", "004", "OK1ABC", "002"}}},
      // OK1ABC sent its log twice: the file given later counts.
      {"ok1abc-first.log", "OK1ABC", {{"14025", "1420", "001", "DL5ZZZ", "004"}}},
      {"ok1abc.log", "OK1ABC", {{"14025", "1320", "002", "DL5ZZZ", "004"}}},
  };
  const char* const ur[] = {"UR5AA", "UR5AB", "UR5AC", "UR5AE", "UR5AF", "UR5AG", "UR5AH"};
  std::vector<Qso> renumbered;
  for (int k = 0; k < 7; ++k) {
    const std::string time = std::to_string(k < 6 ? 1500 + 10 * k : 1600), logged = "00" + std::to_string(k + 1);
    const std::string sent = "00" + std::to_string(k < 3 ? k + 1 : k + 2);  // 004 went to a deleted QSO
    renumbered.push_back({"21025", time, logged, ur[k], "UR05"});
    logs.push_back({std::string(ur[k]) + ".log", ur[k], {{"21025", time, "UR05", "DL9ZZZ", sent}}});
  }
  logs.push_back({"dl9zzz.log", "DL9ZZZ", renumbered});
  return logs;
}

struct Checked {
  ContestLogs logs;
  CheckResult result;
  std::uint32_t LogOf(const std::string& call) const {
    for (std::uint32_t l = 0; l < logs.Logs.size(); ++l)
      if (logs.Logs[l].Call == call && !logs.Logs[l].Superseded) return l;
    return kNone;
  }
};

std::unique_ptr<Checked> CheckContestFiles(const std::vector<Log>& logs) {
  static const logs::CtyDat cty = logs::LoadCty(logs::FindDefaultCty());
  sqlitetest::TempFolder folder;
  auto out = std::make_unique<Checked>();
  for (const Log& l : logs) {
    const fs::path file = folder.Path() / l.file;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << CabrilloOf(l);
    const SubmittedLog read = ReadSubmittedLog(file.string());
    out->logs.Add(read.Call, file.string(), read.Category, read.Read);
  }
  out->result = CheckContest(out->logs, cty, {});
  WarnEntries(out->logs, out->result, VondrelDx());
  return out;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// The lines of a report's part, from its title to the blank line after it.
std::vector<std::string> Part(const std::string& report, const std::string& title) {
  const std::vector<std::string> lines = Lines(report);
  std::vector<std::string> out;
  bool in = false;
  for (const std::string& l : lines) {
    if (in && l.empty()) break;
    if (in) out.push_back(l);
    in = in || l.starts_with(title);
  }
  return out;
}

class LogReportOfAContest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { checked_ = CheckContestFiles(Contest()).release(); }
  static void TearDownTestSuite() {
    delete checked_;
    checked_ = nullptr;
  }
  static std::string ReportOf(const std::string& call) {
    return LogReports(checked_->logs, checked_->result).Report(checked_->LogOf(call));
  }
  static inline Checked* checked_ = nullptr;
};

TEST_F(LogReportOfAContest, UT0ZZsReportHasEveryPart) {
  const std::string report = ReportOf("UT0ZZ");
  // Claimed: six QSOs; checked: the confirmed DL2ZZZ and DL3ZZZ and the unique OK1ABD.
  const std::vector<std::string> lines = Lines(report);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4),
            (std::vector<std::string>{"Vondrel DX Contest, log check of UT0ZZ", "Category: SINGLE-OP ALL CW",
                                      "Log file: ut0zz.log", "Clock offset: none found"}));
  EXPECT_EQ(Part(report, "Band "), (std::vector<std::string>{
                                       "7            1      0     1       0     0        0",
                                       "14           5      0     0       2     0        3",
                                       "Total        6      0     1       2     0        3",
                                   }));
  EXPECT_EQ(
      Part(report, "Removed QSOs"),
      (std::vector<std::string>{
          "line     6  DL1ABX       14   CW   2026-12-19 1200  busted: logged DL1ABX, DL1ABC's log shows UT0ZZ at "
          "1200; the call is DL1ABC",
          "            DL1ABC's line 6: UT0ZZ 14 CW 2026-12-19 1200, sent 1, received UR05",
          "line     9  DL4ZZZ       7    CW   2026-12-19 1230  not in DL4ZZZ's log",
          "line    11  DL5ZZZ       14   CW   2026-12-19 1250  busted exchange: logged 99, the exchange sent was 1",
          "            DL5ZZZ's line 6: UT0ZZ 14 CW 2026-12-19 1350, sent 1, received UR05",
          "            clock offsets used: yours none, DL5ZZZ's 1 h ahead",
      }));
  EXPECT_EQ(Part(report, "Unique QSOs"),
            (std::vector<std::string>{"line    10  OK1ABD       14   CW   2026-12-19 1240  unique: no other log has "
                                      "OK1ABD; possible calls: OK1ABC (sent a log)"}));
  EXPECT_EQ(Part(report, "Stations that busted your call or your exchange"),
            (std::vector<std::string>{
                "line     7  DL2ZZZ       14   CW   2026-12-19 1205  DL2ZZZ logged you as UT0ZX",
                "            DL2ZZZ's line 6: UT0ZX 14 CW 2026-12-19 1205, sent 1, received UR05",
                "line     8  DL3ZZZ       14   CW   2026-12-19 1210  DL3ZZZ copied UR15, you sent UR05",
                "            DL3ZZZ's line 6: UT0ZZ 14 CW 2026-12-19 1210, sent 1, received UR15",
            }));
  EXPECT_EQ(Part(report, "Errors your log caused"), std::vector<std::string>{"none"});
  EXPECT_EQ(report.find("review list"), std::string::npos);
}

TEST_F(LogReportOfAContest, ARenumberedLogReadsTheErrorsItCaused) {
  const std::string report = ReportOf("DL9ZZZ");
  // Its partners keep their QSOs, and so does the log: nothing of its own is removed.
  EXPECT_EQ(Part(report, "Removed QSOs"), std::vector<std::string>{"none"});
  const std::vector<std::string> caused = Part(report, "Errors your log caused");
  ASSERT_EQ(caused.size(), 8u) << report;
  EXPECT_EQ(caused[0],
            "line     9  UR5AE        21   CW   2026-12-19 1530  your log says sent 4; UR5AE copied 5, your numbers "
            "sent shifted from there on");
  EXPECT_EQ(caused[1], "            UR5AE's line 6: DL9ZZZ 21 CW 2026-12-19 1530, sent UR05, received 5");
  EXPECT_EQ(caused[6],
            "line    12  UR5AH        21   CW   2026-12-19 1600  your log says sent 7; UR5AH copied 8, your numbers "
            "sent shifted from there on");
  EXPECT_NE(report.find("\nOn the organisers' review list: your serial numbers sent shifted\n"), std::string::npos)
      << report;
}

TEST_F(LogReportOfAContest, ThePartnersReportsNameTheRightCallAndExchange) {
  EXPECT_EQ(Part(ReportOf("DL2ZZZ"), "Removed QSOs"),
            (std::vector<std::string>{
                "line     6  UT0ZX        14   CW   2026-12-19 1205  busted: logged UT0ZX, UT0ZZ's log shows DL2ZZZ at "
                "1205; the call is UT0ZZ",
                "            UT0ZZ's line 7: DL2ZZZ 14 CW 2026-12-19 1205, sent UR05, received 1",
            }));
  const std::string dl5 = ReportOf("DL5ZZZ");
  EXPECT_NE(dl5.find("\nClock offset: 1 h ahead (60 minutes; times corrected before matching)\n"), std::string::npos)
      << dl5;
  EXPECT_NE(dl5.find("\nOn the organisers' review list: your clock 1 h ahead\n"), std::string::npos) << dl5;
  EXPECT_EQ(Part(dl5, "Stations that busted your call or your exchange"),
            (std::vector<std::string>{
                "line     6  UT0ZZ        14   CW   2026-12-19 1350  UT0ZZ copied 99, you sent 1",
                "            UT0ZZ's line 11: DL5ZZZ 14 CW 2026-12-19 1250, sent UR05, received 99",
            }));
  const std::string ok1 = ReportOf("OK1ABC");
  EXPECT_NE(ok1.find("\nLog file: ok1abc.log\nSuperseded: ok1abc-first.log (received earlier in the order given; not "
                     "checked)\n"),
            std::string::npos)
      << ok1;
}

TEST_F(LogReportOfAContest, TheReviewListNamesWhatTheOrganisersLookAt) {
  const LogReports reports(checked_->logs, checked_->result);
  EXPECT_EQ(reports.ReviewText(),
            "Vondrel DX Contest, review list for the organisers\n"
            "\n"
            "Logs that caused others' errors (their sent field overruled by their partners' copies)\n"
            "DL9ZZZ           4 errors  its serial numbers sent shifted from what it logged\n"
            "\n"
            "Clock or date offsets of an hour or more\n"
            "DL5ZZZ       clock 1 h ahead of its partners' (60 minutes)\n"
            "\n"
            "Superseded files (a later file of the same callsign counts)\n"
            "OK1ABC       ok1abc-first.log replaced by ok1abc.log (in the order given)\n"
            "\n"
            "Categories their QSOs contradict\n"
            "DL4ZZZ       a 40M entry with 1 QSO line on other bands (first: line 6, 14 MHz)\n");
  EXPECT_EQ(
      reports.ReviewCsv(),
      "call,file,reason,count,detail\n"
      "DL9ZZZ,dl9zzz.log,serials,4,its serial numbers sent shifted from what it logged\n"
      "DL5ZZZ,dl5zzz.log,clock_offset,60,clock 1 h ahead of its partners' (60 minutes)\n"
      "OK1ABC,ok1abc-first.log,superseded,1,ok1abc-first.log replaced by ok1abc.log (in the order given)\n"
      "DL4ZZZ,dl4zzz.log,category_band,1,\"a 40M entry with 1 QSO line on other bands (first: line 6, 14 MHz)\"\n");
}

TEST_F(LogReportOfAContest, EveryReportIsTheSameBytesOnEveryRun) {
  const std::unique_ptr<Checked> again = CheckContestFiles(Contest());
  const LogReports first(checked_->logs, checked_->result), second(again->logs, again->result);
  for (std::uint32_t l = 0; l < again->logs.Logs.size(); ++l)
    if (!again->logs.Logs[l].Superseded) {
      EXPECT_EQ(first.Report(l), second.Report(l)) << again->logs.Logs[l].Call;
    }
  EXPECT_EQ(first.ReviewText(), second.ReviewText());
}

// A dupe names the line it repeats: the one matched, though later in the log, and under the
// portable form the line does not use; a nil names the portable station's log as sent.
TEST(LogReport, ADupeNamesTheQsoThatCountsAndANilTheLogAsSent) {
  const std::unique_ptr<Checked> c = CheckContestFiles({
      {"ut0zz_p.log",
       "UT0ZZ/P",
       {{"14025", "1200", "UR05", "DL1ZZZ", "001"},  // line 6: not in DL1ZZZ's log, which has line 7
        {"14025", "1300", "UR05", "DL1ZZZ", "002"},
        {"7025", "1220", "UR05", "DL2ZZZ", "002"}}},
      {"dl1zzz.log", "DL1ZZZ", {{"14025", "1300", "002", "UT0ZZ", "UR05"}}},
      {"dl2zzz.log",
       "DL2ZZZ",
       {{"7025", "1220", "002", "UT0ZZ", "UR05"},
        {"7025", "1230", "003", "UT0ZZ/P", "UR05"},
        {"14025", "1400", "004", "UT0ZZ", "UR05"}}},
  });
  const LogReports reports(c->logs, c->result);
  EXPECT_EQ(Part(reports.Report(c->LogOf("UT0ZZ/P")), "Removed QSOs"),
            std::vector<std::string>{"line     6  DL1ZZZ       14   CW   2026-12-19 1200  dupe of line 7"});
  EXPECT_EQ(Part(reports.Report(c->LogOf("DL2ZZZ")), "Removed QSOs"),
            (std::vector<std::string>{
                "line     7  UT0ZZ/P      7    CW   2026-12-19 1230  dupe of line 6",
                "line     8  UT0ZZ        14   CW   2026-12-19 1400  not in UT0ZZ/P's log",
            }));
}

// Two errors in one QSO, each named on both sides: a double bust (UT0ZZ and DL2ZZZ busted each
// other's call), a bust of DL2ZZZ's against OK1ABC's wrong copy of its number; and a nil in a log
// whose clock was an hour behind names the offsets it was looked for with.
TEST(LogReport, TwoErrorsInOneQsoAreNamedOnBothSides) {
  const std::unique_ptr<Checked> c = CheckContestFiles({
      {"ut0zz.log",
       "UT0ZZ",
       {{"14025", "1205", "UR05", "DL2ZZY", "001"},
        {"14025", "1210", "UR05", "OK1ABC", "001"},
        {"7025", "1230", "UR05", "OK1ABC", "002"}}},
      {"dl2zzz.log", "DL2ZZZ", {{"14025", "1205", "001", "UT0ZX", "UR05"}, {"14025", "1220", "002", "OK1BAC", "002"}}},
      {"dl3zzz.log", "DL3ZZZ", {{"14025", "1240", "001", "OK1ABC", "003"}}},
      {"dl4zzz.log", "DL4ZZZ", {{"14025", "1250", "001", "OK1ABC", "004"}}},
      {"ok1abc.log",
       "OK1ABC",
       {{"14025", "1110", "001", "UT0ZZ", "UR05"},
        {"14025", "1120", "002", "DL2ZZZ", "007"},
        {"14025", "1140", "003", "DL3ZZZ", "001"},
        {"14025", "1150", "004", "DL4ZZZ", "001"}}},
  });
  const LogReports reports(c->logs, c->result);
  const std::string ut0zz = reports.Report(c->LogOf("UT0ZZ")), dl2zzz = reports.Report(c->LogOf("DL2ZZZ")),
                    ok1abc = reports.Report(c->LogOf("OK1ABC"));
  EXPECT_EQ(
      Part(ut0zz, "Removed QSOs"),
      (std::vector<std::string>{
          "line     6  DL2ZZY       14   CW   2026-12-19 1205  busted: logged DL2ZZY, DL2ZZZ's log shows UT0ZX at "
          "1205; the call is DL2ZZZ",
          "            DL2ZZZ's line 6: UT0ZX 14 CW 2026-12-19 1205, sent 1, received UR05",
          "line     8  OK1ABC       7    CW   2026-12-19 1230  not in OK1ABC's log",
          "            clock offsets used: yours none, OK1ABC's 1 h behind",
      }));
  EXPECT_EQ(Part(ut0zz, "Stations that busted your call or your exchange"),
            (std::vector<std::string>{
                "line     6  DL2ZZY       14   CW   2026-12-19 1205  DL2ZZZ logged you as UT0ZX",
                "            DL2ZZZ's line 6: UT0ZX 14 CW 2026-12-19 1205, sent 1, received UR05",
            }));
  EXPECT_EQ(
      Part(dl2zzz, "Removed QSOs")[0],
      "line     6  UT0ZX        14   CW   2026-12-19 1205  busted: logged UT0ZX, UT0ZZ's log shows DL2ZZY at 1205; "
      "the call is UT0ZZ");
  EXPECT_EQ(Part(dl2zzz, "Stations that busted your call or your exchange"),
            (std::vector<std::string>{
                "line     6  UT0ZX        14   CW   2026-12-19 1205  UT0ZZ logged you as DL2ZZY",
                "            UT0ZZ's line 6: DL2ZZY 14 CW 2026-12-19 1205, sent UR05, received 1",
                "line     7  OK1BAC       14   CW   2026-12-19 1220  OK1ABC copied 7, you sent 2",
                "            OK1ABC's line 7: DL2ZZZ 14 CW 2026-12-19 1120, sent 2, received 7",
            }));
  EXPECT_EQ(Part(ok1abc, "Stations that busted your call or your exchange"),
            (std::vector<std::string>{
                "line     7  DL2ZZZ       14   CW   2026-12-19 1120  DL2ZZZ logged you as OK1BAC",
                "            DL2ZZZ's line 7: OK1BAC 14 CW 2026-12-19 1220, sent 2, received 2",
            }));
  EXPECT_NE(reports.ReviewText().find("\nOK1ABC       clock 1 h behind its partners' (60 minutes)\n"),
            std::string::npos)
      << reports.ReviewText();
}

// Two files of one callsign under one name, received into folders of their own: each is named by
// its path from the folder they share, so the report does not read "ut0zz.log replaced by ut0zz.log".
TEST(LogReport, ResubmissionsOfOneNameAreToldApartByTheirFolders) {
  const std::unique_ptr<Checked> c = CheckContestFiles({
      {"received/1219/ut0zz.log", "UT0ZZ", {{"14025", "1200", "UR05", "DL1ZZZ", "001"}}},
      {"received/1220/ut0zz.log", "UT0ZZ", {{"14025", "1201", "UR05", "DL1ZZZ", "001"}}},
      {"received/1219/dl1zzz.log", "DL1ZZZ", {{"14025", "1201", "001", "UT0ZZ", "UR05"}}},
  });
  const LogReports reports(c->logs, c->result);
  EXPECT_NE(reports.Report(c->LogOf("UT0ZZ"))
                .find("\nLog file: 1220/ut0zz.log\nSuperseded: 1219/ut0zz.log (received earlier in the order given; "
                      "not checked)\n"),
            std::string::npos)
      << reports.Report(c->LogOf("UT0ZZ"));
  EXPECT_NE(reports.ReviewCsv().find("\nUT0ZZ,1219/ut0zz.log,superseded,1,1219/ut0zz.log replaced by 1220/ut0zz.log "
                                     "(in the order given)\n"),
            std::string::npos)
      << reports.ReviewCsv();
  // A name no other file of the callsign has stays the name alone.
  EXPECT_NE(reports.Report(c->LogOf("DL1ZZZ")).find("\nLog file: dl1zzz.log\n"), std::string::npos);
}

// A struck-out line is no line claimed, and its report says whose QSO it confirms.
TEST(LogReport, AnXQsoLineIsListedWithThePartnersLine) {
  const std::unique_ptr<Checked> c = CheckContestFiles({
      {"ut0zz.log",
       "UT0ZZ",
       {{"14025", "1200", "UR05", "DL1ZZZ", "001"}, {"7025", "1210", "UR05", "DL2ZZZ", "001", true}}},
      {"dl1zzz.log", "DL1ZZZ", {{"14025", "1200", "001", "UT0ZZ", "UR05"}}},
      {"dl2zzz.log", "DL2ZZZ", {{"7025", "1210", "001", "UT0ZZ", "UR05"}}},
  });
  const std::string report = LogReports(c->logs, c->result).Report(c->LogOf("UT0ZZ"));
  EXPECT_NE(report.find("\nQSO lines 1: 1 count (1 confirmed, 0 unverified, 0 unique); removed: 0 dupe, 0 nil, 0 "
                        "busted call, 0 busted exchange, 0 out of period\nX-QSO lines 1: struck out in your log, not "
                        "counted; they confirm your partners' QSOs\n"),
            std::string::npos)
      << report;
  EXPECT_EQ(Part(report, "Band "), (std::vector<std::string>{"14           1      0     0       0     0        1",
                                                             "Total        1      0     0       0     0        1"}));
  EXPECT_EQ(Part(report, "X-QSO lines (struck"),
            (std::vector<std::string>{
                "line     7  DL2ZZZ       7    CW   2026-12-19 1210  DL2ZZZ keeps its QSO",
                "            DL2ZZZ's line 6: UT0ZZ 7 CW 2026-12-19 1210, sent 1, received UR05",
            }));
}

// Possible calls: the contest's logs and the callsigns many logs worked, up to two edits away
// (a swap of neighbours is one), the fewest edits first, then logs, then the most worked.
TEST(PossibleCalls, AreTheNearestCallsOfTheContest) {
  auto add = [](ContestLogs& c, const std::string& call, const std::vector<std::string>& worked) {
    logs::LogRead r;
    for (const std::string& w : worked) {
      logs::FileQso& q = r.Qsos.emplace_back();
      q.Line = static_cast<int>(r.Qsos.size());
      q.CallSign = w;
      q.Band = "14";
      q.Mode = "CW";
      q.Date = "2026-12-19";
      q.Time = "1200";
    }
    c.Add(call, call + ".log", "SINGLE-OP ALL CW", r);
  };
  ContestLogs c;
  // DL1BAC, DL1ABD and DL2AAA: each worked by three logs; DL1XYZ by two.
  add(c, "DL1ABC", {"DL1BAC", "DL1ABD", "DL2AAA", "DL1XYZ", "UT0ZZ"});
  add(c, "DL1ABE", {"DL1BAC", "DL1ABD", "DL2AAA", "DL1XYZ"});
  add(c, "OK1AB", {"DL1BAC", "DL1ABD", "DL2AAA"});
  add(c, "UT0ZZ", {"DL1ACB", "DL1XYW", "OK1ABCDEFGHIJKLMNOPQ", "K"});
  const CheckResult result = CheckContest(c, logs::LoadCty(logs::FindDefaultCty()), {});
  const LogReports reports(c, result);
  auto possible = [&](const std::string& call, const std::string& own = "") {
    std::vector<std::string> out;
    const std::uint32_t ownId = own.empty() ? kNone : c.Calls.Find(own);
    for (const std::uint32_t p : reports.PossibleCalls(c.Calls.Find(call), ownId)) out.emplace_back(c.Calls[p]);
    return out;
  };
  // One swap from DL1ABC; then logs two edits away before the callsign three logs worked.
  EXPECT_EQ(possible("DL1ACB"), (std::vector<std::string>{"DL1ABC", "DL1ABE", "DL1ABD"}));
  // In DL1ABC's own report: not DL1ABC, which cannot have worked itself.
  EXPECT_EQ(possible("DL1ACB", "DL1ABC"), (std::vector<std::string>{"DL1ABE", "DL1ABD", "DL1BAC"}));
  EXPECT_EQ(possible("DL1XYW"), std::vector<std::string>{});  // DL1XYZ: only two logs worked it
  EXPECT_EQ(possible("OK1ABCDEFGHIJKLMNOPQ"), std::vector<std::string>{});
  EXPECT_EQ(possible("K"), std::vector<std::string>{});
}

}  // namespace
}  // namespace vdx::check
