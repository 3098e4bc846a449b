// vondrel-score run in-process (RunScorer) with streams of the test's own: what each subcommand
// writes goes to the streams given, its options are read alike and set nothing until the run
// starts; and the warnings' lines from the one table of texts.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/text.h"
#include "score_output.h"
#include "score_run.h"
#include "scorer.h"
#include "sqlite_fixture.h"

namespace vdx::score {
namespace {

struct Outcome {
  int status = -1;
  std::string out, err;
};

Outcome RunInProcess(std::vector<std::string> args) {
  args.insert(args.begin(), "vondrel-score");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  char *outBuf = nullptr, *errBuf = nullptr;
  size_t outSize = 0, errSize = 0;
  std::FILE* out = open_memstream(&outBuf, &outSize);
  std::FILE* err = open_memstream(&errBuf, &errSize);
  Outcome o;
  o.status = RunScorer(static_cast<int>(args.size()), argv.data(), out, err);
  std::fclose(out);
  std::fclose(err);
  o.out.assign(outBuf, outSize);
  o.err.assign(errBuf, errSize);
  std::free(outBuf);
  std::free(errBuf);
  return o;
}

// The check's summary and messages go to the streams of the run, its messages one line each
// whatever the file names hold, as the scorer's do.
TEST(ScorerRun, CheckWritesThroughTheStreamsItIsGiven) {
  sqlitetest::TempFolder dir;
  const std::filesystem::path logs = dir.Path() / "logs";
  std::filesystem::create_directory(logs);
  const auto put = [&](const std::string& name, const std::string& call, const std::string& qso) {
    std::ofstream(logs / name) << "START-OF-LOG: 3.0\n"
                               << (call.empty() ? "" : "CALLSIGN: " + call + "\n") << "QSO: " << qso
                               << "\nEND-OF-LOG:\n";
  };
  put("dl1zzz.log", "DL1ZZZ", "14025 CW 2026-12-19 1240 DL1ZZZ 599 1 UT0ZZ 599 UR05");
  put("ut0zz\nx.log", "", "14025 CW 2026-12-19 1240 UT0ZZ 599 UR05 DL1ZZZ 599 1");
  const Outcome o = RunInProcess({"check", logs.string(), "--out", (dir.Path() / "results").string()});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_TRUE(o.out.starts_with("checked 2 logs, 2 QSO lines in ")) << o.out;
  EXPECT_EQ(o.err,
            "vondrel-score: warning: " + logs.string() + "/ut0zz\\nx.log has no CALLSIGN: checked as UT0ZZ\\nX\n");
}

// Reading the arguments sets nothing: a command line that fails leaves the code page as it was,
// in every subcommand; a run that starts selects the page it names.
TEST(ScorerRun, ArgumentsThatFailSelectNoCodePage) {
  Text why;
  ASSERT_TRUE(SelectCodePage(1252, why)) << why;
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--codepage", "1251", "--no-such-option"},
                                               {"import", "--codepage", "1251", "log.adi"},
                                               {"check", "--codepage", "1251", "--window"}}) {
    const Outcome o = RunInProcess(args);
    EXPECT_EQ(o.status, 1) << args.front();
    EXPECT_EQ(SelectedCodePage(), 1252u) << args.front() << ": " << o.err;
  }
  sqlitetest::TempFolder dir;
  std::ofstream(dir.File("one.adi")) << "<CALL:6>DL1ZZZ<BAND:3>20m<MODE:2>CW<STATION_CALLSIGN:5>UT0ZZ<EOR>\n";
  const Outcome o = RunInProcess({dir.File("one.adi"), "--codepage", "1251"});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(SelectedCodePage(), 1251u);
  ASSERT_TRUE(SelectCodePage(1252, why)) << why;
}

// One option reader: the same words for the same fault in every subcommand.
TEST(ScorerRun, OptionFaultsReadAlikeInEverySubcommand) {
  const struct {
    std::vector<std::string> args;
    std::string line;
  } cases[] = {
      {{"log.adi", "--table"}, "option --table needs a value"},
      {{"import", "log.adi", "out.db", "--cty"}, "option --cty needs a value"},
      {{"check", "--out"}, "option --out needs a value"},
      {{"log.adi", "--timeout", "1234567"}, "--timeout takes a whole number of seconds, not 1234567"},
      {{"import", "--timeout", "-1"}, "--timeout takes a whole number of seconds, not -1"},
      {{"check", "--window", "5m"}, "--window takes a whole number of minutes, not 5m"},
      {{"check", "--codepage", "123456"}, "--codepage takes a Windows code page number, not 123456"},
      {{"--codepage", "9999", "log.adi"}, "--codepage: "},
      {{"--x"}, "unknown option --x"},
      {{"import", "--json"}, "unknown option --json for import"},
      {{"check", "--json"}, "unknown option --json for check"},
  };
  for (const auto& c : cases) {
    const Outcome o = RunInProcess(c.args);
    EXPECT_EQ(o.status, 1) << c.line;
    EXPECT_TRUE(o.out.empty()) << c.line;
    EXPECT_TRUE(o.err.starts_with("vondrel-score: " + c.line)) << o.err;
    EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << o.err;
  }
}

// A warning's line from its code: the singular of one, the plural with the first example of
// several, a statement once without a count, its text filled with what it names.
TEST(WarningTexts, LineSaysOneSeveralOrOnce) {
  using logs::WarningCode;
  const struct {
    WarningCode code;
    int count;
    std::string detail, line;
  } cases[] = {
      {WarningCode::UnknownCall, 1, "", "warning: 1 callsign cty.dat does not know (line 1: Q1)"},
      {WarningCode::UnknownCall, 3, "", "warning: 3 callsigns cty.dat does not know (first: line 1: Q1)"},
      {WarningCode::NotCabrilloTag, 1, "", "warning: 1 line that is no Cabrillo tag (line 1: Q1)"},
      {WarningCode::LastRecordWithoutEor, 2, "", "warning: a last record without <EOR> (line 1: Q1)"},
      {WarningCode::HeaderLacksTags, 1, "NAME, EMAIL",
       "warning: the Cabrillo header has no NAME, EMAIL, which contest robots ask for (--header FILE gives them) "
       "(line 1: Q1)"},
  };
  for (const auto& c : cases) {
    WarningTally tally;
    for (int i = 0; i < c.count; ++i) tally.Add(c.code, i == 0 ? "line 1: Q1" : "later", c.detail);
    ASSERT_EQ(tally.Items().size(), 1u);
    EXPECT_EQ(tally.Items()[0].Count, c.count);
    EXPECT_EQ(WarningLine(tally.Items()[0]), c.line);
  }
}

}  // namespace
}  // namespace vdx::score
