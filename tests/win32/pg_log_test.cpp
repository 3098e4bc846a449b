// The DLL under Wine re-scoring a log kept on a PostgreSQL server, through Wine's odbc32 and the
// i386 psqlODBC: the same rows give the same score line as a SQLite log in every table layout a
// host may create; a table name stays a name; a missing column and a missing table show their own
// texts. And a log locked by another connection, on the server or in a SQLite file, ends in the
// database's error after a bounded wait, the window staying.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pg/pg_fixture.h"
#include "plugin_fixture.h"
#include "support/log_table.h"

namespace vdx::wintest {
namespace {

BOOL CALLBACK FindScoreLine(HWND h, LPARAM p) {
  char buf[256] = {};
  GetWindowTextA(h, buf, sizeof buf);
  if (std::string(buf).rfind("Score: ", 0) != 0) return TRUE;
  *reinterpret_cast<std::string*>(p) = buf;
  return FALSE;
}
std::string ScoreLineOf(HWND window) {
  std::string line;
  EnumChildWindows(window, FindScoreLine, reinterpret_cast<LPARAM>(&line));
  return line;
}

class PgLog : public PluginTest {
 protected:
  bool ExpectNoDialogs() const override { return !expectDialogs_; }

  // Opens the window on a connection and reads its score line; the window is released after.
  std::string ScoreLineThrough(SQLHDBC connection, const std::string& table) {
    record_ = MakeRecord(connection, table);
    const HWND h = Run();
    EXPECT_NE(h, nullptr);
    const std::string line = ScoreLineOf(h);
    Plugin().Release();
    EXPECT_TRUE(PumpUntilDestroyed(h));
    return line;
  }
  // The log table's mapped columns come in the order of the tuples (CallSign, DigiBand, QSOMode,
  // QSOReportRecived, DXCCPrefix, MainPrefix, Continent, CQZone).
  std::string SqliteReference(const char* callSignDecl, const std::string& tuples) {
    EXPECT_TRUE(db_->Exec("DROP TABLE IF EXISTS \"Log\"")) << db_->Error();
    EXPECT_TRUE(db_->Exec(vdx::support::CreateLogTableSql({.callSign = callSignDecl}))) << db_->Error();
    EXPECT_TRUE(
        db_->Exec("INSERT INTO \"Log\" (\"CallSign\", \"DigiBand\", \"QSOMode\", \"QSOReportRecived\", "
                  "\"DXCCPrefix\", \"MainPrefix\", \"Continent\", \"CQZone\") VALUES " +
                  tuples))
        << db_->Error();
    return ScoreLineThrough(db_->Handle(), "Log");
  }

  bool expectDialogs_ = false;
};

TEST_F(PgLog, TheSameRowsScoreAsInSqliteInEveryLayout) {
  const std::string dir = vdx::pgtest::ServerDir();
  ASSERT_FALSE(dir.empty()) << "no test server (the ctest fixture pg)";
  const struct {
    const char* name;
    const char* sqliteCallSign;
    std::string tuples;
    const char* scoreLine;
  } cases[] = {
      {"a contest log with a duplicate, NULLs and lower case", "TEXT",
       "('UT1AA','14','CW','599 UR05','UR','UT1','EU','16'),('UT1AA','14','CW','599 UR05','UR','UT1','EU','16'),"
       "('DL1AA','7','SSB','59 001','DL','DL','eu','14'),('W1AW','10','CW','599 002','K','W1','NA','5'),"
       "('UR5ZZ','28','CW','599 UR25','UR','UR5','EU','16'),(NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL),"
       "('K1ABC','14','CW',NULL,NULL,NULL,NULL,NULL),('UT1AA','21','CW','599 O''Brien','UR','UT1','EU','16')",
       "Score: 20*(2+7)=180"},
      {"callsigns that differ only in case", "TEXT COLLATE NOCASE",
       "('K1ABC','14','CW','','K','K','NA',''),('k1abc','14','CW','','K','K','NA',''),"
       "('K1ABC','14','CW','','K','K','NA',''),('k1abd','14','CW','','K','K','NA',''),"
       "('K1ABE','14','CW','','K','K','NA',''),('k1abd','14','CW','','K','K','NA','')",
       "Score: 20*(0+1)=20"},
  };
  const struct {
    const char* name;
    vdx::pgtest::Layout layout;
    const char* table;
    std::string setup;
  } layouts[] = {
      {"quoted", {true, "text"}, "Log", ""},
      {"unquoted", {false, "text"}, "Log", ""},
      {"citext", {true, "citext"}, "Log", "CREATE EXTENSION citext;\n"},
      {"ICU, case-insensitive",
       {false, "text COLLATE ci"},
       "Log",
       "CREATE COLLATION ci (provider = icu, locale = 'und-u-ks-level2', deterministic = false);\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SqliteReference(c.sqliteCallSign, c.tuples), c.scoreLine);
    for (const auto& l : layouts) {
      SCOPED_TRACE(l.name);
      vdx::pgtest::PgLog log(dir, l.setup + l.layout.Create() + l.layout.Insert(c.tuples));
      EXPECT_EQ(ScoreLineThrough(log.Handle(), l.table), c.scoreLine);
    }
  }
}

TEST_F(PgLog, NamesStayNamesAndFailuresShowTheirOwnText) {
  expectDialogs_ = true;
  const std::string dir = vdx::pgtest::ServerDir();
  ASSERT_FALSE(dir.empty()) << "no test server (the ctest fixture pg)";
  const vdx::pgtest::Layout quoted;
  vdx::pgtest::PgLog log(
      dir, "CREATE TABLE x (a int);\nINSERT INTO x VALUES (1);\n" + quoted.Create("Lo\"\"g; DROP TABLE x; --") +
               quoted.Insert("('UT1AA','14','CW','599 UR05','UR','UT1','EU','16')", "Lo\"\"g; DROP TABLE x; --") +
               "CREATE TABLE nozone (CallSign text, DigiBand text, QSOMode text, QSOReportRecived text, "
               "DXCCPrefix text, MainPrefix text, Continent text);\n"
               "INSERT INTO nozone VALUES ('K1ABC','14','CW','','K','K','NA');\n");
  EXPECT_EQ(ScoreLineThrough(log.Handle(), "Lo\"g; DROP TABLE x; --"), "Score: 1*(1+1)=2");
  EXPECT_EQ(log.Host().Value("SELECT count(*) FROM x"), "1");
  EXPECT_EQ(dialogs_.Seen().size(), 0u);
  const struct {
    const char* table;
    const char* error;
  } cases[] = {
      {"NoZone", "LogQuery: Field 'CQZone' not found"},
      {"Nope", "ERROR: relation \"Nope\" does not exist"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    const size_t before = dialogs_.Seen().size();
    EXPECT_EQ(ScoreLineThrough(log.Handle(), c.table), "");
    const auto seen = dialogs_.Seen();
    ASSERT_EQ(seen.size(), before + 1);
    EXPECT_EQ(seen.back().text.rfind(c.error, 0), 0u) << seen.back().text;
  }
}

TEST_F(PgLog, ALockOnTheServerEndsInItsErrorAfterABoundedWaitAndLeavesTheHostsSetting) {
  expectDialogs_ = true;
  const std::string dir = vdx::pgtest::ServerDir();
  ASSERT_FALSE(dir.empty()) << "no test server (the ctest fixture pg)";
  const vdx::pgtest::Layout quoted;
  vdx::pgtest::PgLog log(dir, quoted.Create() + quoted.Insert("('UT1AA','14','CW','599 UR05','UR','UT1','EU','16'),"
                                                              "('DL1AA','7','CW','599 001','DL','DL','EU','14')"));
  log.Host().Exec("SET statement_timeout = '7min';\nSET lock_timeout = '6min'");
  vdx::pgtest::HostConnection other(log.ConnectionStringFor());
  other.Exec("BEGIN;\nLOCK TABLE \"Log\" IN ACCESS EXCLUSIVE MODE");
  record_ = MakeRecord(log.Handle(), "Log");
  const DWORD t0 = GetTickCount();
  const HWND h = Run();
  EXPECT_LT(GetTickCount() - t0, 20000u);  // the server itself would wait for the lock without end
  ASSERT_NE(h, nullptr);
  const auto seen = dialogs_.Seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].text.rfind("ERROR: canceling statement due to lock timeout", 0), 0u) << seen[0].text;
  EXPECT_TRUE(IsWindow(h));
  EXPECT_EQ(log.Host().Value("SHOW statement_timeout"), "7min");
  EXPECT_EQ(log.Host().Value("SHOW lock_timeout"), "6min");

  other.Exec("COMMIT");
  Plugin().Release();
  EXPECT_TRUE(PumpUntilDestroyed(h));
  EXPECT_EQ(ScoreLineThrough(log.Handle(), "Log"), "Score: 3*(1+2)=9");
  EXPECT_EQ(log.Host().Value("SHOW statement_timeout"), "7min");
  EXPECT_EQ(log.Host().Value("SHOW lock_timeout"), "6min");
}

TEST_F(PgLog, ALockedSqliteLogShowsTheDatabasesErrorAfterABoundedWait) {
  expectDialogs_ = true;
  // Another connection of this process to the fixture's log file: SQLite's locks hold between
  // the connections of one process as between processes.
  const testing::TestInfo* t = testing::UnitTest::GetInstance()->current_test_info();
  vdx::odbc::Connection other(vdx::odbc::SqliteConnectionString(
      LogDatabase::PathFor(std::string(t->test_suite_name()) + "." + t->name()), false));
  other.Exec("BEGIN EXCLUSIVE");
  const DWORD t0 = GetTickCount();
  const HWND h = Run();
  const DWORD waited = GetTickCount() - t0;
  ASSERT_NE(h, nullptr);
  EXPECT_LT(waited, 20000u);  // the host's connection alone waits 100 s per step
  const auto seen = dialogs_.Seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NE(seen[0].text.find("[SQLite]database is locked (5)"), std::string::npos) << seen[0].text;
  EXPECT_TRUE(IsWindow(h));
  EXPECT_EQ(ScoreLineOf(h), "");  // the failed run leaves the score line as it was: never written

  other.Exec("COMMIT");
  Plugin().Release();
  EXPECT_TRUE(PumpUntilDestroyed(h));
  EXPECT_EQ(ScoreLineThrough(db_->Handle(), "Log"), "Score: 8*(1+3)=32");
  EXPECT_EQ(dialogs_.Seen().size(), 1u);
}

}  // namespace
}  // namespace vdx::wintest
