// Re-scoring a log kept on a PostgreSQL server, read through psqlODBC: the same rows give the same
// window state as in a SQLite log, in either table layout a host may create; names that try to
// change the statement stay names; a lock another connection holds, and a server that goes away in
// the middle of a run, end in an error box and leave the window working.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "pg_fixture.h"
#include "plugin_fixture.h"
#include "private_server.h"

namespace vdx::pgtest {
namespace {

using Strings = std::vector<std::string>;

// What the window holds after a run, lists sorted where the database's order may differ (NULLs
// sort first in SQLite and last in PostgreSQL).
struct State {
  Strings grid, registered, oblastKeys, dxccKeys, errors;
  std::string scoreLine;
  bool operator==(const State&) const = default;
};

Strings Sorted(Strings s) {
  std::sort(s.begin(), s.end());
  return s;
}
Strings Keys(const TMultiplierKeys& list) { return Sorted(list.Texts()); }

class PgRecalc : public test::PluginTest {
 protected:
  void SetUp() override {
    PluginTest::SetUp();
    dir_ = ServerDir();
    ASSERT_FALSE(dir_.empty()) << "no test server: run under ctest (fixture pg) or set VDX_PG_STATE";
    data.Band.Set("7");
  }
  const std::string& Dir() const { return dir_; }

  // Opens the window on the connection; its first show re-scores the log.
  TfmMainForm& RunOn(SQLHDBC connection) {
    data.Connection = connection;
    ::Run(0, &data);
    if (fmMainForm == nullptr) throw std::runtime_error("no statistics window");
    return *fmMainForm;
  }
  void Close() {
    Release();
    Application.ProcessMessages();
  }
  static State Now() {
    State s;
    for (int r = 1; r <= 7; ++r)
      for (int c = 1; c <= 4; ++c) s.grid.push_back(fmMainForm->StringGrid1.Cell(c, r));
    for (const TQSO& q : fmMainForm->FQsoList().Entries())
      s.registered.push_back(q.CallSign + "/" + q.Band + "/" + q.Mode);
    s.registered = Sorted(s.registered);
    s.oblastKeys = Keys(fmMainForm->FOblastKeys());
    s.dxccKeys = Keys(fmMainForm->FDxccKeys());
    s.scoreLine = fmMainForm->Label1.Caption();
    s.errors = Application.ShownErrors();
    return s;
  }
  // The state a SQLite log of the same rows gives (the reference).
  State FromSqlite(const std::string& callSignDecl, const std::string& tuples) {
    Application.ClearShownErrors();
    test::LogDb lite(dir.File("reference.db"),
                     sqlitetest::LogTableSql("Log", callSignDecl) + sqlitetest::InsertSql("Log", tuples));
    RunOn(lite.Handle());
    State s = Now();
    Close();
    std::remove(lite.Path().c_str());
    return s;
  }

 private:
  std::string dir_;
};

std::string LongText() {
  std::string v;
  while (v.size() < 300) v += "0123456789ABCDEFGHIJ";
  return v.substr(0, 300);
}

TEST_F(PgRecalc, TheSameRowsScoreAsInSqliteInEitherLayout) {
  const std::string longValue = "'" + LongText() + "'";
  const struct {
    const char* name;
    const char* sqliteCallSign;  // the declaration of "CallSign" in the SQLite reference
    std::string tuples;
    const char* scoreLine;
  } cases[] = {
      {"a contest log with a duplicate, NULLs, lower case and long texts", "TEXT",
       "('UT1AA','14','CW','599 UR05','UR','UT1','EU','16'),('UT1AA','14','CW','599 UR05','UR','UT1','EU','16'),"
       "('DL1AA','7','SSB','59 001','DL','DL','eu','14'),('W1AW','10','CW','599 002','K','W1','NA','5'),"
       "('UR5ZZ','28','CW','599 UR25','UR','UR5','EU','16'),(NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL),"
       "('K1ABC','14','CW',NULL,NULL,NULL,NULL,NULL),"
       "(" +
           longValue + ",'21','CW'," + longValue + ",'DL','DL','EU'," + longValue +
           "),"
           "('UT1AA','21','CW','599 O''Brien','UR','UT1','EU','16')",
       "Score: 22*(2+8)=220"},
      {"callsigns that differ only in case", "TEXT COLLATE NOCASE",
       "('K1ABC','14','CW','','K','K','NA',''),('k1abc','14','CW','','K','K','NA',''),"
       "('K1ABC','14','CW','','K','K','NA',''),('k1abd','14','CW','','K','K','NA',''),"
       "('K1ABE','14','CW','','K','K','NA',''),('k1abd','14','CW','','K','K','NA',''),"
       "('K1ABC','14','CW','','K','K','NA','')",
       "Score: 20*(0+1)=20"},
  };
  // The PostgreSQL layouts: quoted or folded names, and "CallSign" compared ignoring case by the
  // column's type or collation, so that the server sorts "k1abc" among the "K1ABC" rows.
  const std::string icu = "CREATE COLLATION ci (provider = icu, locale = 'und-u-ks-level2', deterministic = false);\n";
  const struct {
    const char* name;
    Layout layout;
    const char* tableName;  // as the host names it in its record
    std::string setup;
  } layouts[] = {
      {"quoted", {true, "text"}, "Log", ""},
      {"unquoted", {false, "text"}, "Log", ""},
      {"unquoted, named in lower case", {false, "text"}, "log", ""},
      {"unquoted, named in upper case", {false, "text"}, "LOG", ""},
      {"citext", {true, "citext"}, "Log", "CREATE EXTENSION citext;\n"},
      {"ICU, case-insensitive", {false, "text COLLATE ci"}, "Log", icu},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const State expected = FromSqlite(c.sqliteCallSign, c.tuples);
    ASSERT_EQ(expected.scoreLine, c.scoreLine);
    ASSERT_EQ(expected.errors, Strings{});
    for (const auto& l : layouts) {
      SCOPED_TRACE(l.name);
      Application.ClearShownErrors();
      PgLog log(Dir(), l.setup + l.layout.Create() + l.layout.Insert(c.tuples));
      data.TableName.Set(l.tableName);
      RunOn(log.Handle());
      EXPECT_EQ(Now(), expected);
      Close();
    }
  }
  data.TableName.Set("Log");
}

TEST_F(PgRecalc, FailuresCarryTheDatabasesTextOrTheFieldError) {
  const Layout quoted, folded{false};
  const std::string noZone =
      "CREATE TABLE nozone (CallSign text, DigiBand text, QSOMode text, QSOReportRecived text, "
      "DXCCPrefix text, MainPrefix text, Continent text);\n"
      "INSERT INTO nozone VALUES ('K1ABC','14','CW','','K','K','NA');\n";
  PgLog log(Dir(), quoted.Create() + quoted.Insert("('UT1AA','14','CW','599 UR05','UR','UT1','EU','16')") + noZone +
                       folded.Create("Two") + "CREATE TABLE \"TWO\" (a text);\n");
  const struct {
    const char* table;
    const char* error;
  } cases[] = {
      {"NoZone", "LogQuery: Field 'CQZone' not found"},
      {"Nope", "ERROR: relation \"Nope\" does not exist"},
      // Two tables fold alike and neither is named exactly so: the name stays as given.
      {"Two", "ERROR: relation \"Two\" does not exist"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    Application.ClearShownErrors();
    data.TableName.Set(c.table);
    TfmMainForm& form = RunOn(log.Handle());
    ASSERT_EQ(Application.ShownErrors().size(), 1u);
    EXPECT_EQ(Application.ShownErrors()[0].rfind(c.error, 0), 0u) << Application.ShownErrors()[0];
    EXPECT_EQ(form.FQsoList().Count(), 0);
    EXPECT_TRUE(form.RecalcStatistic.Enabled);
    ModuleCopy.TableName.Set("Log");
    form.RzBitBtn1.Click();
    EXPECT_EQ(Application.ShownErrors().size(), 1u);
    EXPECT_EQ(form.FQsoList().Count(), 1);
    Close();
  }
}

TEST_F(PgRecalc, TableNamesAreOnlyEverIdentifiers) {
  const std::string names[] = {
      "Lo\"g; DROP TABLE x",    "Log\"); DROP TABLE x; --", "Lo\"\"g", "x' OR '1'='1", "select",
      "LOG\"; DROP TABLE x; --"};
  const Layout quoted;
  std::string sql = "CREATE TABLE x (a int);\nINSERT INTO x VALUES (1);\n";
  for (size_t i = 0; i < std::size(names); ++i) {
    std::string delimited = "\"";
    for (char ch : names[i]) delimited += ch == '"' ? std::string("\"\"") : std::string(1, ch);
    delimited += "\"";
    const std::string row = "('K1A" + std::to_string(i) + "','14','CW','','K','K','NA','')";
    sql +=
        "CREATE TABLE " + delimited + " (\"CallSign\" text, \"DigiBand\" text, \"QSOMode\" text, " +
        "\"QSOReportRecived\" text, \"DXCCPrefix\" text, \"MainPrefix\" text, \"Continent\" text, \"CQZone\" text);\n" +
        "INSERT INTO " + delimited + " VALUES " + row + ";\n";
  }
  PgLog log(Dir(), sql);
  for (size_t i = 0; i < std::size(names); ++i) {
    SCOPED_TRACE(names[i]);
    Application.ClearShownErrors();
    data.TableName.Set(names[i]);
    RunOn(log.Handle());
    EXPECT_EQ(Application.ShownErrors(), Strings{});
    EXPECT_EQ(Now().registered, Strings{"K1A" + std::to_string(i) + "/14/CW"});
    EXPECT_EQ(log.Host().Value("SELECT count(*) FROM x"), "1");
    Close();
  }
  EXPECT_EQ(log.Host().Value("SELECT count(*) FROM pg_tables WHERE schemaname = 'public'"),
            std::to_string(1 + std::size(names)));
  data.TableName.Set("Log");
}

TEST_F(PgRecalc, ALockHeldByAnotherConnectionEndsInAnErrorAfterTheWaitLimit) {
  const Layout quoted;
  PgLog log(Dir(), quoted.Create() + quoted.Insert("('UT1AA','14','CW','599 UR05','UR','UT1','EU','16'),"
                                                   "('DL1AA','7','CW','599 001','DL','DL','EU','14')"));
  // Limits of the host's own on its connection, which the run must leave as it found them.
  log.Host().Exec("SET statement_timeout = '7min';\nSET lock_timeout = '6min'");
  TfmMainForm& form = RunOn(log.Handle());
  ASSERT_EQ(form.Label1.Caption(), "Score: 3*(1+2)=9");

  HostConnection other(log.ConnectionStringFor());
  other.Exec("BEGIN;\nLOCK TABLE \"Log\" IN ACCESS EXCLUSIVE MODE");
  form.LogQuery.SetWaitLimit(1);
  const auto t0 = std::chrono::steady_clock::now();
  form.RzBitBtn1.Click();
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), 10.0);
  ASSERT_EQ(Application.ShownErrors().size(), 1u);
  EXPECT_EQ(Application.ShownErrors()[0].rfind("ERROR: canceling statement due to lock timeout", 0), 0u)
      << Application.ShownErrors()[0];
  EXPECT_EQ(form.FQsoList().Count(), 0);
  EXPECT_EQ(log.Host().Value("SHOW statement_timeout"), "7min");
  EXPECT_EQ(log.Host().Value("SHOW lock_timeout"), "6min");

  other.Exec("COMMIT");
  form.RzBitBtn1.Click();
  EXPECT_EQ(Application.ShownErrors().size(), 1u);
  EXPECT_EQ(form.Label1.Caption(), "Score: 3*(1+2)=9");
  EXPECT_EQ(log.Host().Value("SHOW statement_timeout"), "7min");
  EXPECT_EQ(log.Host().Value("SHOW lock_timeout"), "6min");
}

TEST_F(PgRecalc, AQueryThatIsSlowButWorkingIsReadToItsEndUnderAShorterLimit) {
  // A view that takes 3 s before its first row: work, not a wait, whatever the limit.
  const Layout quoted;
  PgLog log(Dir(), quoted.Create() +
                       quoted.Insert("('UT1AA','14','CW','599 UR05','UR','UT1','EU','16'),"
                                     "('DL1AA','7','CW','599 001','DL','DL','EU','14')") +
                       "CREATE VIEW \"Slow\" AS SELECT l.* FROM \"Log\" l, (SELECT pg_sleep(3)) s;\n");
  TfmMainForm& form = RunOn(log.Handle());
  ASSERT_EQ(form.Label1.Caption(), "Score: 3*(1+2)=9");
  form.LogQuery.SetWaitLimit(1);
  ModuleCopy.TableName.Set("Slow");
  form.RzBitBtn1.Click();
  EXPECT_EQ(Application.ShownErrors(), Strings{});
  EXPECT_EQ(form.FQsoList().Count(), 2);
  EXPECT_EQ(form.Label1.Caption(), "Score: 3*(1+2)=9");
  ModuleCopy.TableName.Set("Log");
}

TEST_F(PgRecalc, AServerStoppedDuringTheRunGivesAnErrorAndTheRunAfterItsRestartScoresAll) {
  PrivateServer server;
  ASSERT_TRUE(server.Ok());
  std::string rows;
  for (int i = 0; i < 50; ++i)
    rows += std::string(i ? "," : "") + "('UT" + std::to_string(i) + "AA','14','CW','599 UR05','UR','UT1','EU','16')";
  const Layout quoted;
  // Rows read through a server-side cursor, ten at a time, so the run needs the server to the end.
  PgLog log(server.Dir(), quoted.Create() + quoted.Insert(rows), "UseDeclareFetch=1;Fetch=10;");
  TfmMainForm& form = RunOn(log.Handle());
  ASSERT_EQ(form.Label1.Caption(), "Score: 50*(1+1)=100");

  // The run's first pump passes this on to its second, which comes after the query has opened.
  detail::PostToLoop([&] { detail::PostToLoop([&] { EXPECT_TRUE(server.Run("halt")); }); });
  form.RzBitBtn1.Click();
  ASSERT_EQ(Application.ShownErrors().size(), 1u);
  EXPECT_FALSE(Application.ShownErrors()[0].empty());
  EXPECT_EQ(Application.ShownErrors()[0].find("LogQuery"), std::string::npos) << Application.ShownErrors()[0];
  EXPECT_LT(form.FQsoList().Count(), 50);
  EXPECT_TRUE(form.RecalcStatistic.Enabled);
  ASSERT_EQ(fmMainForm, &form);

  // While the server is down every run fails the same clear way.
  form.RzBitBtn1.Click();
  EXPECT_EQ(Application.ShownErrors().size(), 2u);

  ASSERT_TRUE(server.Run("resume"));
  ASSERT_TRUE(log.Host().Reconnect());
  form.RzBitBtn1.Click();
  EXPECT_EQ(Application.ShownErrors().size(), 2u);
  EXPECT_EQ(form.FQsoList().Count(), 50);
  EXPECT_EQ(form.Label1.Caption(), "Score: 50*(1+1)=100");
}

}  // namespace
}  // namespace vdx::pgtest
