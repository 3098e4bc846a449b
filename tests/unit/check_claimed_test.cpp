// The claimed score of vondrel-score check is what vondrel-score prints for the same file, whatever
// shape the exchange has: both programs run from outside on the same logs.
#ifdef VDX_SCORE_BIN
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "sqlite_fixture.h"
#include "tool_run.h"

namespace vdx::check {
namespace {

namespace fs = std::filesystem;
using sqlitetest::TempFolder;
using test::ReadWhole;
using test::ShellQuote;

struct Outcome {
  int status = -1;
  std::string out, err;
};

Outcome RunScore(const fs::path& scratch, const std::vector<std::string>& args) {
  std::string cmd = ShellQuote(VDX_SCORE_BIN);
  for (const std::string& a : args) cmd += " " + ShellQuote(a);
  const fs::path out = scratch / "stdout.txt", err = scratch / "stderr.txt";
  cmd += " >" + ShellQuote(out.string()) + " 2>" + ShellQuote(err.string()) + " </dev/null";
  const int raw = std::system(cmd.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadWhole(out), ReadWhole(err)};
}

// The number after "key": in a JSON text, from `from` on; -1 when there is none.
long long JsonNumber(const std::string& json, const std::string& key, size_t from = 0) {
  const size_t at = json.find("\"" + key + "\": ", from);
  if (at == std::string::npos) return -1;
  return std::atoll(json.c_str() + at + key.size() + 4);
}

std::vector<std::string> CsvCells(const std::string& line) {
  std::vector<std::string> cells(1);
  for (const char c : line) {
    if (c == ',') cells.emplace_back();
    else cells.back().push_back(c);
  }
  return cells;
}

// A column of results.csv by call.
std::map<std::string, long long> CsvColumn(const std::string& csv, const std::string& column) {
  std::map<std::string, long long> out;
  size_t pos = csv.find('\n');
  const std::vector<std::string> header = CsvCells(csv.substr(0, pos));
  size_t call = 0, wanted = 0;
  for (size_t c = 0; c < header.size(); ++c) {
    if (header[c] == "call") call = c;
    if (header[c] == column) wanted = c;
  }
  while (pos != std::string::npos && pos + 1 < csv.size()) {
    const size_t end = csv.find('\n', pos + 1);
    const std::vector<std::string> cells = CsvCells(csv.substr(pos + 1, end - pos - 1));
    if (cells.size() == header.size()) out[cells[call]] = std::atoll(cells[wanted].c_str());
    pos = end;
  }
  return out;
}

std::string Cabrillo(const std::string& call, const std::vector<std::string>& qsos) {
  std::string s = "START-OF-LOG: 3.0\nCALLSIGN: " + call + "\nCATEGORY-OPERATOR: SINGLE-OP\n";
  for (const std::string& q : qsos) s += "QSO: " + q + "\n";
  return s + "END-OF-LOG:\n";
}

std::string Adif(const std::string& call, const std::vector<std::string>& records) {
  std::string s = "made for a test\n<EOH>\n";
  for (const std::string& r : records)
    s += "<STATION_CALLSIGN:" + std::to_string(call.size()) + ">" + call +
         "<BAND:3>20m<MODE:2>CW<QSO_DATE:8>20261219<TIME_ON:4>1200" + r + "<EOR>\n";
  return s;
}

std::string Field(const std::string& name, const std::string& value) {
  return "<" + name + ":" + std::to_string(value.size()) + ">" + value;
}

struct Shape {
  const char* what;
  std::string call;  // the log's own callsign, one per log of the contest
  std::string file;
  const char* name;  // the file's name in the contest's folder
};

// Every shape is one log of one contest: a log's claimed score depends on its own lines only.
std::vector<Shape> Shapes() {
  const std::string day = "2026-12-19 ";
  const std::string serial300(300, '7');
  const std::string call300 = "UT4" + std::string(260, 'C');
  return {
      {"the oblast code after the serial, as the rules give it", "DL1ZZZ",
       Cabrillo("DL1ZZZ", {"14025 CW " + day + "1200 DL1ZZZ 599 001 UT4CNS 599 011 UR17",
                           "7025 CW " + day + "1300 DL1ZZZ 599 002 UT4CNS 599 012 UR17"}),
       "after.log"},
      {"the oblast code before the serial", "DL2ZZZ",
       Cabrillo("DL2ZZZ", {"14025 CW " + day + "1200 DL2ZZZ 599 001 UT4CNS 599 UR17 011",
                           "14026 CW " + day + "1201 DL2ZZZ 599 002 UR5ZZ 599 UR05 021"}),
       "before.log"},
      {"no received report, the oblast code before the serial", "DL3ZZZ",
       Cabrillo("DL3ZZZ", {"14025 CW " + day + "1200 DL3ZZZ 599 001 UT4CNS UR17 011",
                           "7025 CW " + day + "1300 DL3ZZZ 599 002 UR5ZZ UR05 022"}),
       "no-rst.log"},
      {"the oblast code in lower case", "DL4ZZZ",
       Cabrillo("DL4ZZZ", {"14025 CW " + day + "1200 DL4ZZZ 599 001 UT4CNS 599 ur17 011",
                           "3525 CW " + day + "1400 DL4ZZZ 599 002 UR5ZZ 599 023 ur05"}),
       "lower.log"},
      {"a serial of 300 digits: the report cut at 255 characters loses the oblast code", "DL5ZZZ",
       Cabrillo("DL5ZZZ", {"14025 CW " + day + "1200 DL5ZZZ 599 001 UT4CNS 599 " + serial300 + " UR17",
                           "7025 CW " + day + "1300 DL5ZZZ 599 002 UR5ZZ 599 024 UR05"}),
       "long-serial.log"},
      {"two callsigns of 263 characters that differ after the 255th: one QSO and a dupe", "DL6ZZZ",
       Adif("DL6ZZZ", {Field("CALL", call300 + "A") + Field("RST_RCVD", "599") + Field("SRX_STRING", "011 UR17"),
                       Field("CALL", call300 + "B") + Field("RST_RCVD", "599") + Field("SRX_STRING", "011 UR17"),
                       Field("CALL", "UR5ZZ") + Field("RST_RCVD", "599") + Field("SRX_STRING", "025 UR05")}),
       "long-call.adi"},
      {"a NUL byte in a callsign: the record is skipped", "DL7ZZZ",
       Adif("DL7ZZZ", {Field("CALL", std::string("UT4\0NS", 6)) + Field("RST_RCVD", "599") + Field("SRX", "011"),
                       Field("CALL", "UR5ZZ") + Field("RST_RCVD", "599") + Field("SRX_STRING", "026 UR05")}),
       "nul.adi"},
      {"ADIF: SRX_STRING with the oblast code, STATE beside it", "DL8ZZZ",
       Adif("DL8ZZZ",
            {Field("CALL", "UT4CNS") + Field("RST_RCVD", "599") + Field("SRX_STRING", "011 UR17"),
             Field("CALL", "UR5ZZ") + Field("RST_RCVD", "599") + Field("SRX", "027") + Field("STATE", "UR05")}),
       "state.adi"},
      {"ADIF: the oblast code as the received report, no SRX", "DL9ZZZ",
       Adif("DL9ZZZ", {Field("CALL", "UT4CNS") + Field("RST_RCVD", "UR17")}), "rst-only.adi"},
      {"a serial number only, from a UR log", "UT0ZZ",
       Cabrillo("UT0ZZ", {"14025 CW " + day + "1200 UT0ZZ 599 001 DL1ZZZ 599 007",
                          "14025 CW " + day + "1201 UT0ZZ 599 002 UR5ZZ 599 028",
                          "7025 CW " + day + "1300 UT0ZZ 599 003 JA1ZZ 599 0009"}),
       "serial.log"},
  };
}

TEST(CheckClaimed, IsTheScorersScoreForEveryShapeOfExchange) {
  TempFolder dir;
  const fs::path logs = dir.Path() / "logs", out = dir.Path() / "results";
  fs::create_directories(logs);
  const std::vector<Shape> shapes = Shapes();
  for (const Shape& s : shapes) std::ofstream(logs / s.name, std::ios::binary) << s.file;

  const Outcome check = RunScore(dir.Path(), {"check", logs.string(), "--out", out.string()});
  EXPECT_EQ(check.status, 2) << check.err;  // the log with a NUL byte has a skipped line
  // The record the host cannot hold is one of the log's skipped lines, named as any other.
  EXPECT_NE(check.err.find("nul.adi: 1 QSO lines skipped (first: line 3: a NUL byte in the callsign"),
            std::string::npos)
      << check.err;
  const std::string csv = ReadWhole(out / "results.csv"), json = ReadWhole(out / "results.json");
  const std::map<std::string, long long> claimed = CsvColumn(csv, "claimed_score");
  ASSERT_EQ(claimed.size(), shapes.size()) << csv;

  for (const Shape& s : shapes) {
    SCOPED_TRACE(s.what);
    const Outcome score = RunScore(dir.Path(), {(logs / s.name).string(), "--json"});
    ASSERT_TRUE(score.status == 0 || score.status == 2) << score.err;
    const long long scorer = JsonNumber(score.out, "score");
    EXPECT_GT(scorer, 0) << score.out;
    EXPECT_EQ(claimed.at(s.call), scorer) << csv;
    const size_t entry = json.find("\"call\": \"" + s.call + "\"");
    ASSERT_NE(entry, std::string::npos) << json;
    EXPECT_EQ(JsonNumber(json, "claimed_score", entry), scorer) << json;
  }
}

// The checked score goes through the same reading: a log whose one QSO is nil scores, checked,
// as the scorer scores the log without that line.
TEST(CheckClaimed, CheckedScoreIsTheScorersOverTheLinesThatCount) {
  TempFolder dir;
  const fs::path logs = dir.Path() / "logs", out = dir.Path() / "results";
  fs::create_directories(logs);
  const std::string matched = "14025 CW 2026-12-19 1200 DL1ZZZ 599 001 UT4CNS 599 UR17 011";
  const std::string nil = "7025 CW 2026-12-19 1300 DL1ZZZ 599 002 UT4CNS 599 UR17 012";
  std::ofstream(logs / "dl1zzz.log", std::ios::binary) << Cabrillo("DL1ZZZ", {matched, nil});
  std::ofstream(logs / "ut4cns.log", std::ios::binary)
      << Cabrillo("UT4CNS", {"14025 CW 2026-12-19 1200 UT4CNS 599 UR17 011 DL1ZZZ 599 001"});
  std::ofstream(dir.Path() / "counted.log", std::ios::binary) << Cabrillo("DL1ZZZ", {matched});

  const Outcome check = RunScore(dir.Path(), {"check", logs.string(), "--out", out.string()});
  ASSERT_EQ(check.status, 0) << check.err;
  const std::string csv = ReadWhole(out / "results.csv");
  EXPECT_EQ(CsvColumn(csv, "nil").at("DL1ZZZ"), 1) << csv;
  EXPECT_EQ(CsvColumn(csv, "oblast").at("DL1ZZZ"), 1) << csv;
  const Outcome whole = RunScore(dir.Path(), {(logs / "dl1zzz.log").string(), "--json"});
  const Outcome counted = RunScore(dir.Path(), {(dir.Path() / "counted.log").string(), "--json"});
  EXPECT_EQ(CsvColumn(csv, "claimed_score").at("DL1ZZZ"), JsonNumber(whole.out, "score")) << csv << whole.out;
  EXPECT_EQ(CsvColumn(csv, "score").at("DL1ZZZ"), JsonNumber(counted.out, "score")) << csv << counted.out;
  EXPECT_EQ(CsvColumn(csv, "score").at("UT4CNS"), CsvColumn(csv, "claimed_score").at("UT4CNS")) << csv;
}

// --dom finds the oblast codes where the scorer finds them, wherever the log put them.
TEST(CheckClaimed, DomesticListWarningReadsTheCodesTheScorerReads) {
  TempFolder dir;
  const fs::path log = dir.Path() / "dl1zzz.log";
  std::ofstream(log, std::ios::binary) << Cabrillo("DL1ZZZ",
                                                   {"14025 CW 2026-12-19 1200 DL1ZZZ 599 001 UR5ZZ 599 UR99 011",
                                                    "14025 CW 2026-12-19 1201 DL1ZZZ 599 002 UR6ZZ 599 012 UR98",
                                                    "14025 CW 2026-12-19 1202 DL1ZZZ 599 003 UR7ZZ 599 013 UR05"});
  const std::string dom = VDX_SOURCE_DIR "/examples/Plugins/Vondrel.DOM";
  const Outcome check =
      RunScore(dir.Path(), {"check", log.string(), "--out", (dir.Path() / "out").string(), "--dom", dom});
  EXPECT_EQ(check.status, 0) << check.err;
  EXPECT_NE(check.err.find("warning: 2 oblast codes the domestic list does not hold (first: DL1ZZZ line 4 received "
                           "UR99 011)"),
            std::string::npos)
      << check.err;
  const Outcome score = RunScore(dir.Path(), {log.string(), "--dom", dom});
  EXPECT_NE(score.err.find("warning: 2 oblast codes the domestic list does not hold"), std::string::npos) << score.err;
}

}  // namespace
}  // namespace vdx::check
#endif
