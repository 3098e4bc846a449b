// vondrel-score on a host's log table in a real SQLite file: the grid as text and as JSON, the
// options that choose the table, the own station and the connection, a log another program
// holds locked, and the bundled sample log.
#ifdef VDX_SCORE_BIN
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "lock_holder.h"
#include "score_fixture.h"

namespace vdx::scoretest {
namespace {

using sqlitetest::ExclusiveLockHolder;

class ScoreTableCli : public ScoreFixture {};

TEST_F(ScoreTableCli, TextShowsTheGridAndTheScoreLine) {
  const Outcome o = Run({LogFile()});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.err,
            "vondrel-score: warning: no own station kept with the log table (import keeps it; or --own-call): the own "
            "station is taken as UR in EU (table Log)\n"
            "vondrel-score: warning: 1 band text that is no contest band (row 3: JA1AA on '18')\n");
  const Strings lines = o.OutLines();
  ASSERT_EQ(lines.size(), 10u) << o.out;
  EXPECT_EQ(lines[0], "Band   QSOs  Points  UR Oblast  DXCC");
  EXPECT_EQ(lines[1], "160");
  EXPECT_EQ(lines[4], "20        2       3          1     2");
  EXPECT_EQ(lines[7], "Total     3       8          1     3");
  EXPECT_EQ(lines[8], "Score: 8*(1+3)=32");
  EXPECT_EQ(lines[9], "4 records read, 1 duplicate, 1 QSO outside the grid, 0 skipped");
}

TEST_F(ScoreTableCli, JsonHoldsEveryRowTheScoreLineAndTheScore) {
  const Json j = RunJson({LogFile(), "--json"});
  const Json& rows = j["rows"];
  ASSERT_EQ(rows.items.size(), 7u);
  const Strings bands = {"160", "80", "40", "20", "15", "10", "Total"};
  for (size_t i = 0; i < bands.size(); ++i) EXPECT_EQ(rows.items[i]["band"].text, bands[i]);
  EXPECT_EQ(rows.items[0]["cells"].StringItems(), (Strings{"", "", "", ""}));
  EXPECT_EQ(rows.items[3]["cells"].StringItems(), (Strings{"2", "3", "1", "2"}));
  EXPECT_EQ(rows.items[6]["cells"].StringItems(), (Strings{"3", "8", "1", "3"}));
  EXPECT_EQ(j["score_line"].text, "Score: 8*(1+3)=32");
  EXPECT_EQ(j["score"].kind, Json::Kind::Number);
  EXPECT_EQ(j["score"].text, "32");
  EXPECT_EQ(j["records"].text, "4");
  EXPECT_EQ(j["duplicates"].text, "1");
  EXPECT_EQ(j["outside_grid"].text, "1");
  EXPECT_EQ(j["skipped"].text, "0");
}

TEST_F(ScoreTableCli, OptionsChooseTableStationAndConnection) {
  const struct {
    Strings args;
    const char* scoreLine;
  } cases[] = {
      // Own DL: the UR station 10, the same prefix 1, another continent 5.
      {{LogFile(), "--own-prefix", "dl", "--json"}, "Score: 16*(1+3)=64"},
      // Own UR in NA: the European station now 5.
      {{LogFile(), "--own-continent", "NA", "--json"}, "Score: 11*(1+3)=44"},
      {{LogFile(), "--own-continent", "NA", "--table", "Other", "--json"}, "Score: 2*(0+1)=2"},
      {{"--json", "--odbc", "Driver={SQLite3};Database=" + LogFile() + ";NoCreat=1"}, "Score: 8*(1+3)=32"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[1]);
    EXPECT_EQ(RunJson(c.args)["score_line"].text, c.scoreLine);
  }
}

TEST_F(ScoreTableCli, ALockedLogGivesUpAtTheTimeoutWithTheDatabasesError) {
  // One bound for the whole run: the connect waits for the lock too, and then succeeds.
  const int limit = 4;
  const std::string odbc = "Driver={SQLite3};Database=" + LogFile() + ";NoCreat=1";
  const struct {
    const char* name;
    Strings args;
    const char* error;
  } cases[] = {
      {"a file", {LogFile()}, "vondrel-score: [SQLite]database is locked (5)\n"},
      {"a connection string", {"--odbc", odbc}, "vondrel-score: [SQLite]database is locked (5)\n"},
      // The string's own lock wait is longer than the limit: the connect is given up.
      {"a connection string with its own wait",
       {"--odbc", odbc + ";Timeout=60000"},
       "vondrel-score: no connection to the database within 4 s: its server does not answer, or another program "
       "holds a lock on it\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Strings args = c.args;
    args.insert(args.end(), {"--timeout", std::to_string(limit)});
    ExclusiveLockHolder holder(LogFile());
    ASSERT_TRUE(holder.Locked());
    const auto t0 = std::chrono::steady_clock::now();
    const Outcome o = RunProcess(args);
    // Loose for a loaded machine, yet below the two limits that a connect and a query waiting
    // one after the other would take.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), 2 * limit - 1);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, c.error);
    holder.Release();
    EXPECT_EQ(RunProcess(args).status, 0);
  }
}

// No thread to read on beside the wait (the user's process limit reached): the log is read on the
// program's own thread, to the same score, without an abort. Root is not held by the limit: the
// program then runs as a user of its own, whom no other process counts against.
TEST_F(ScoreTableCli, ADatabaseLogScoresWhereNoThreadCanStart) {
  std::string wrap = "prlimit --nproc=1 -- ";
  if (geteuid() == 0) {
    std::filesystem::permissions(dir.Path(), std::filesystem::perms::all);
    const std::string uid = std::to_string(60000 + getpid() % 5000);
    wrap += "setpriv --reuid=" + uid + " --regid=" + uid + " --clear-groups ";
  }
  wrap += "env ASAN_OPTIONS=detect_leaks=0 ";  // the leak check at exit needs a thread of its own
  for (const Strings& args : {Strings{LogFile(), "--json"},
                              Strings{"--json", "--odbc", "Driver={SQLite3};Database=" + LogFile() + ";NoCreat=1"}}) {
    SCOPED_TRACE(args.back());
    const Outcome o = RunProcess(args, {.shell = wrap});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(JsonReader::Parse(o.out)["score_line"].text, "Score: 8*(1+3)=32") << o.out;
  }
}

TEST_F(ScoreTableCli, SampleLogCountsEachCallBandAndModeOnce) {
  const std::string sample = dir.File("sample.db");
  const std::string load =
      "sqlite3 " + ShellQuote(sample) + " < " + ShellQuote(VDX_SOURCE_DIR "/examples/sample-log.sql");
  ASSERT_EQ(std::system(load.c_str()), 0);
  const long long distinct =
      SqliteDb(sample).QueryNumber("SELECT count(*) FROM (SELECT DISTINCT CallSign, DigiBand, QSOMode FROM Log)");
  ASSERT_GT(distinct, 0);
  const Json j = RunJson({sample, "--json"});
  const Strings total = j["rows"].items.at(6)["cells"].StringItems();
  ASSERT_EQ(total.size(), 4u);
  EXPECT_EQ(total[0], std::to_string(distinct));
  const long long p = std::stoll(total[1]), o = std::stoll(total[2]), d = std::stoll(total[3]);
  EXPECT_EQ(j["score"].text, std::to_string(p * (o + d)));
  EXPECT_EQ(j["score_line"].text, "Score: " + total[1] + "*(" + total[2] + "+" + total[3] + ")=" + j["score"].text);
}

}  // namespace
}  // namespace vdx::scoretest
#endif
