// vondrel-score import: the host's table written from a log file scores as the file does and
// keeps the own station; a table there already, two imports racing for one new database, and a
// database another program holds locked.
#ifdef VDX_SCORE_BIN
#include <gtest/gtest.h>

#include <sys/types.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "lock_holder.h"
#include "score_fixture.h"

namespace vdx::scoretest {
namespace {

using sqlitetest::ExclusiveLockHolder;

class ImportCli : public ScoreFixture {};

TEST_F(ImportCli, ImportWritesTheHostsTableThatScoresAlike) {
  const std::string sample = VDX_SOURCE_DIR "/examples/sample-log.adi";
  const std::string out = dir.File("imported.db");
  const Outcome imp = Run({"import", sample, out, "--table", "Contest \"2024\""});
  EXPECT_EQ(imp.status, 2) << "the sample's broken records are skipped";
  EXPECT_NE(imp.err.find("skipped: no callsign"), std::string::npos);
  const Json fromFile = JsonReader::Parse(Run({sample, "--json"}).out);
  const Json fromDb = RunJson({out, "--table", "Contest \"2024\"", "--json"});
  EXPECT_EQ(fromDb["score_line"].text, fromFile["score_line"].text);
  for (size_t row = 0; row < 7; ++row)
    EXPECT_EQ(fromDb["rows"].items.at(row)["cells"].StringItems(),
              fromFile["rows"].items.at(row)["cells"].StringItems());
  SqliteDb imported(out);
  EXPECT_EQ(imported.QueryNumber("SELECT count(*) FROM \"Contest \"\"2024\"\"\" WHERE CallSign = 'OK/UR0IM' AND "
                                 "MainPrefix = 'OK/UR0' AND DXCCPrefix = 'OK' AND Continent = 'EU' AND CQZone = 15"),
            1);
  EXPECT_EQ(imported.QueryNumber("SELECT count(*) FROM \"Contest \"\"2024\"\"\" WHERE CallSign LIKE '%/MM' AND "
                                 "DXCCPrefix = '' AND Continent = '' AND CQZone IS NULL"),
            imported.QueryNumber("SELECT count(*) FROM \"Contest \"\"2024\"\"\" WHERE CallSign LIKE '%/MM'"));
  // A second import into the same table (any letter case) fails, saying so, and leaves the table as
  // it was; with --replace it writes the table anew.
  const Outcome again = Run({"import", sample, out, "--table", "contest \"2024\""});
  EXPECT_EQ(again.status, 1);
  EXPECT_EQ(again.ErrLines().back(),
            "vondrel-score: " + out +
                ": a table \"contest \"2024\"\" is there already; import --replace writes it anew, its "
                "rows lost");
  EXPECT_EQ(RunJson({out, "--table", "Contest \"2024\"", "--json"})["score_line"].text, fromFile["score_line"].text);
  const Outcome replaced =
      Run({"import", VDX_SOURCE_DIR "/tests/data/wsjtx-like.adi", out, "--table", "Contest \"2024\"", "--replace"});
  EXPECT_EQ(replaced.status, 0) << replaced.err;
  EXPECT_EQ(replaced.out, "9 QSOs written to table \"Contest \"2024\"\" of " + out + ", 0 records skipped\n");
  EXPECT_EQ(RunJson({out, "--table", "Contest \"2024\"", "--json"})["score_line"].text, "Score: 58*(0+6)=348");
  // The table's name, quoted on the line, sends no control byte to the terminal.
  const Outcome escaped = Run({"import", VDX_SOURCE_DIR "/tests/data/wsjtx-like.adi", out, "--table", "T\x1b[2J"});
  EXPECT_EQ(escaped.out, "9 QSOs written to table \"T\\x1b[2J\" of " + out + ", 0 records skipped\n");
  // A file that is no database is not touched.
  const std::string notes = Write("notes.txt", "my notes\n");
  EXPECT_EQ(Run({"import", sample, notes}).status, 1);
  EXPECT_EQ(ReadWhole(notes), "my notes\n");
}

// The own station and what a Cabrillo file needs go into the database with the log, so that the
// database scores and writes as the file does; a host's table, which has neither, says so.
TEST_F(ImportCli, ADatabaseLogKeepsTheOwnStationAndTheCabrilloFields) {
  const std::string adif = VDX_SOURCE_DIR "/tests/data/wsjtx-like.adi", out = dir.File("w.db");
  ASSERT_EQ(Run({"import", adif, out}).status, 0);
  const Outcome scored = Run({out, "--strict"});
  EXPECT_EQ(scored.status, 0) << scored.err;
  EXPECT_NE(scored.out.find("Score: 58*(0+6)=348"), std::string::npos) << "as the ADIF log of DL1ZZZ scores";
  const Outcome written = Run({out, "--cabrillo", "-"});
  EXPECT_EQ(written.status, 0) << written.err;
  const Strings header = HeaderLines(written.out);
  EXPECT_TRUE(Has(header, "CALLSIGN: DL1ZZZ"));
  EXPECT_TRUE(Has(header, "CLAIMED-SCORE: 155"));
  EXPECT_EQ(written.out.find("0000-00-00"), std::string::npos);
  EXPECT_NE(written.out.find("QSO: 14075 DG 2024-11-02 1200 DL1ZZZ        -10 -      UT6AB         -12 -\r\n"
                             "QSO: 14081 DG 2024-11-02 1210 DL1ZZZ"),
            std::string::npos)
      << "in time order, with frequency and reports: " << written.out;
  // --own-call stands over what the table keeps: UT0ZZ, a UR station.
  EXPECT_NE(Run({out, "--own-call", "UT0ZZ"}).out.find("Score: 23*(0+6)=138"), std::string::npos);
  // The table by another spelling of its name, which SQLite finds: the station kept with it too.
  const Outcome otherCase = Run({out, "--table", "LOG", "--strict"});
  EXPECT_EQ(otherCase.status, 0) << otherCase.err;
  EXPECT_NE(otherCase.out.find("Score: 58*(0+6)=348"), std::string::npos) << otherCase.out;

  // A log without its own callsign is imported with a warning, and scores with one.
  const std::string bare = Write("bare.adi", "<CALL:5>UX1AA<BAND:3>20m<MODE:2>CW<EOR>");
  const Outcome imp = Run({"import", bare, dir.File("bare.db")});
  EXPECT_EQ(imp.status, 0);
  EXPECT_NE(imp.err.find("warning: no own callsign in the log (--own-call): none kept with the table"),
            std::string::npos)
      << imp.err;
  EXPECT_EQ(Run({dir.File("bare.db"), "--strict"}).status, 2);
  EXPECT_EQ(Run({"import", bare, dir.File("own.db"), "--own-call", "UT0ZZ"}).err, "");
  EXPECT_EQ(Run({dir.File("own.db"), "--strict"}).status, 0);
  // A table written anew without an own callsign keeps none of the station it replaced.
  EXPECT_EQ(Run({"import", bare, dir.File("own.db"), "--replace", "--table", "LOG"}).status, 0);
  EXPECT_EQ(Run({dir.File("own.db"), "--strict"}).status, 2);

  // The host's own table: the station assumed, and no Cabrillo file without dates.
  EXPECT_EQ(Run({LogFile(), "--strict"}).status, 2);
  const Outcome host = Run({LogFile(), "--own-call", "UT0ZZ", "--cabrillo", dir.File("h.log")});
  EXPECT_EQ(host.status, 1);
  EXPECT_NE(host.err.find("no QSO of the log has a date and time"), std::string::npos) << host.err;
  EXPECT_FALSE(std::filesystem::exists(dir.File("h.log")));
}

TEST_F(ImportCli, TwoImportsIntoOneNewDatabaseLeaveTheWinnersFile) {
  const std::string log = Write("small.adi", kSmallAdif);
  constexpr int kPairs = 20;
  std::vector<pid_t> pids;
  for (int i = 0; i < kPairs; ++i)
    for (const char* side : {"a", "b"}) {
      const std::string name = "pair" + std::to_string(i) + side;
      pids.push_back(test::StartTool({VDX_SCORE_BIN, "import", log, dir.File("pair" + std::to_string(i) + ".db")},
                                     dir.File(name + ".out"), dir.File(name + ".err")));
    }
  std::vector<int> status;
  for (const pid_t pid : pids) status.push_back(test::WaitTool(pid));
  for (int i = 0; i < kPairs; ++i) {
    SCOPED_TRACE(i);
    const std::string made = dir.File("pair" + std::to_string(i) + ".db");
    ASSERT_TRUE(std::filesystem::exists(made)) << "the winner's file is gone";
    EXPECT_EQ(SqliteDb(made).QueryNumber("SELECT count(*) FROM Log"), 7);
    // One wins (2: the log's record without callsign is skipped); the other fails and says why.
    const int a = status[2 * static_cast<size_t>(i)], b = status[2 * static_cast<size_t>(i) + 1];
    EXPECT_EQ(std::min(a, b), 1);
    EXPECT_EQ(std::max(a, b), 2);
    const std::string loser = ReadWhole(dir.File("pair" + std::to_string(i) + (a == 1 ? "a" : "b") + ".err"));
    EXPECT_TRUE(loser.find("a table \"Log\" is there already") != std::string::npos ||
                loser.find(made + ": made by another program meanwhile") != std::string::npos)
        << loser;
  }
  // Nothing but the logs, the databases and the runs' outputs: no file half made.
  for (const std::string& name : FolderNames())
    EXPECT_TRUE(name.ends_with(".db") || name.ends_with(".out") || name.ends_with(".err") || name == "small.adi" ||
                name == "log.db")
        << name;
}

TEST_F(ImportCli, ImportIntoALockedDatabaseGivesUpAtTheTimeoutAndWritesNothing) {
  const std::string log = Write("small.adi", kSmallAdif);
  const int limit = 2;
  const Strings args{"import", log, LogFile(), "--table", "New", "--timeout", std::to_string(limit)};
  const std::string dbBytes = ReadWhole(LogFile());
  {
    ExclusiveLockHolder holder(LogFile());
    ASSERT_TRUE(holder.Locked());
    const auto t0 = std::chrono::steady_clock::now();
    const Outcome o = RunProcess(args);
    // Loose for a loaded machine; without the bound the driver waits 100 s and more.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), 3 * limit + 2);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.ErrLines().back(), "vondrel-score: " + LogFile() +
                                       ": [SQLite]database is locked (5): another program held a lock on it for all "
                                       "of --timeout 2 s; nothing imported");
  }
  EXPECT_EQ(ReadWhole(LogFile()), dbBytes) << "no half table";
  EXPECT_EQ(Run({"import", log, LogFile(), "--timeout", "soon"}).err,
            "vondrel-score: --timeout takes a whole number of seconds, not soon\n");
  // Free again, the same import goes through.
  EXPECT_EQ(Run(args).status, 2);
  EXPECT_EQ(SqliteDb(LogFile()).QueryNumber("SELECT count(*) FROM New"), 7);
}

}  // namespace
}  // namespace vdx::scoretest
#endif
