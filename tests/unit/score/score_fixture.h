#pragma once
// vondrel-score on real log files in a folder of the test's own: run in this process where a
// process adds nothing, as a program where the test needs one (limits, streams, locks, another
// program file, the environment).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "sqlite_fixture.h"
#include "tool_run.h"

namespace vdx::scoretest {

using sqlitetest::InsertSql;
using sqlitetest::LogTableSql;
using sqlitetest::SqliteDb;
using test::Child;
using test::Json;
using test::JsonReader;
using test::Outcome;
using test::ReadWhole;
using test::ShellQuote;
using test::Strings;

// A small log of the own station UT0ZZ (UR, EU): on 20 m a UR station (1 point, oblast UR05),
// a German (2) and its dupe, a maritime mobile (no country: 5, its empty prefix a multiplier);
// on 40 m the German again in SSB (2); on 15 m a Japanese portable (5); on 30 m, a band without
// a grid row, a US station (5); and a record without callsign.
inline constexpr const char* kSmallAdif =
    "Small test log\n<ADIF_VER:5>3.1.0<EOH>\n"
    "<CALL:5>UX1AA<BAND:3>20m<MODE:2>CW<RST_RCVD:3>599<SRX_STRING:4>UR05<STATION_CALLSIGN:5>UT0ZZ<EOR>\n"
    "<CALL:5>dl1ab<BAND:3>20m<MODE:2>CW<RST_RCVD:3>599<SRX_STRING:3>001<EOR>\n"
    "<CALL:5>DL1AB<FREQ:6>14.030<MODE:2>CW<RST_RCVD:3>599<SRX_STRING:3>001<EOR>\n"
    "<CALL:9>UR5ABC/MM<BAND:3>20m<MODE:2>CW<RST_RCVD:3>599<SRX_STRING:3>002<EOR>\n"
    "<CALL:5>DL1AB<BAND:3>40m<MODE:3>SSB<SUBMODE:3>LSB<RST_RCVD:2>59<SRX_STRING:3>003<EOR>\n"
    "<CALL:8>JA1ABC/P<BAND:3>15m<MODE:2>CW<RST_RCVD:3>599<SRX_STRING:3>004<EOR>\n"
    "<BAND:3>15m<MODE:2>CW<EOR>\n"
    "<CALL:5>K1ABC<FREQ:6>10.110<MODE:2>CW<RST_RCVD:3>599<SRX_STRING:3>005<EOR>\n";

// The same log as Cabrillo.
inline constexpr const char* kSmallCabrillo =
    "START-OF-LOG: 3.0\nCONTEST: VONDREL-DX\nCALLSIGN: UT0ZZ\n"
    "QSO: 14025 CW 2024-11-02 1200 UT0ZZ 599 001 UX1AA     599 UR05\n"
    "QSO: 14025 CW 2024-11-02 1201 UT0ZZ 599 002 dl1ab     599 001\n"
    "QSO: 14030 CW 2024-11-02 1202 UT0ZZ 599 003 DL1AB     599 001\n"
    "QSO: 14030 CW 2024-11-02 1203 UT0ZZ 599 004 UR5ABC/MM 599 002\n"
    "QSO:  7050 PH 2024-11-02 1204 UT0ZZ 59  005 DL1AB     59  003\n"
    "QSO: 21030 CW 2024-11-02 1205 UT0ZZ 599 006 JA1ABC/P  599 004\n"
    "QSO: 21030 CW 2024-11-02 1206 UT0ZZ 599 007\n"
    "QSO: 10110 CW 2024-11-02 1207 UT0ZZ 599 008 K1ABC     599 005\n"
    "END-OF-LOG:\n";

class ScoreFixture : public ::testing::Test {
 protected:
  // The fixture log: on 20 m a UR station (1 point, oblast UR05), a European (2 points) and
  // its duplicate; on 18 m, a band without a grid row, an Asian station (5 points).
  void SetUp() override {
    db = std::make_unique<SqliteDb>(LogFile(), LogTableSql() +
                                                   InsertSql("Log",
                                                             "('UT1AA','14','CW','599 UR05','UR','UT1','EU','16'),"
                                                             "('DL1AA','14','CW','599 001','DL','DL','EU','14'),"
                                                             "('DL1AA','14','CW','599 001','DL','DL','EU','14'),"
                                                             "('JA1AA','18','SSB','59 002','JA','JA1','as','25')") +
                                                   LogTableSql("Other") +
                                                   InsertSql("Other", "('W1AW','7','CW','599 001','K','W','NA','5')"));
  }
  std::string LogFile() const { return dir.File("log.db"); }

  // The scorer run in this process.
  static Outcome Run(const Strings& args) { return test::ScoreInProcess(args); }
  // The program run as a child, started as `how` says.
  static Outcome RunProcess(const Strings& args, const Child& how = {}, const std::string& program = VDX_SCORE_BIN) {
    Strings argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    return test::RunTool(argv, how);
  }
  // Scored with no error: status 0, and stderr holds warnings only.
  static Json RunJson(const Strings& args) {
    const Outcome o = Run(args);
    EXPECT_EQ(o.status, 0) << o.err;
    for (const std::string& line : o.ErrLines()) EXPECT_EQ(line.rfind("vondrel-score: warning: ", 0), 0u) << line;
    return JsonReader::Parse(o.out);
  }
  std::string Write(const std::string& name, const std::string& text) const {
    std::ofstream(dir.File(name), std::ios::binary) << text;
    return dir.File(name);
  }
  // The names in the test's folder: what a run left there.
  Strings FolderNames() const {
    Strings names;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path())) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  test::TempFolder dir;
  std::unique_ptr<SqliteDb> db;
};

// The header lines of a Cabrillo text (before the first QSO:), CR LF taken off.
inline Strings HeaderLines(const std::string& cabrillo) {
  Strings out;
  for (std::string line : test::Lines(cabrillo)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("QSO:", 0) == 0) break;
    out.push_back(line);
  }
  return out;
}

inline bool Has(const Strings& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

}  // namespace vdx::scoretest
