// Re-scoring the whole log from real SQLite log tables read through the ODBC driver: what the
// statistics window shows and holds after a run, how rows are read into the module copy, and
// how failures and messages pumped during a run are handled.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/module_copy.h"
#include "widgets/application.h"
#include "base/files.h"
#include "widgets/formstorage.h"
#include "plugin/exports.h"
#include "lock_holder.h"
#include "plugin_fixture.h"
#include "sqlite_fixture.h"
#include "ui/main_form.h"
#include "ui/window_refs.h"

namespace vdx::sqlitetest {
namespace {

using Strings = std::vector<std::string>;

class Recalc : public test::PluginTest {
 protected:
  void SetUp() override {
    PluginTest::SetUp();
    data.Band.Set("7");
  }
  // Makes the log file from sql and opens the window on it (its first show re-scores the log).
  TfmMainForm& Open(const std::string& sql, const std::string& file = "log.db") {
    db = std::make_unique<test::LogDb>(dir.File(file), sql);
    data.Connection = db->Handle();
    return Run();
  }
  TfmMainForm& Run() {
    ::Run(0, &data);
    if (fmMainForm == nullptr) throw std::runtime_error("no statistics window");
    return *fmMainForm;
  }
  static std::string Cell(int c, int r) { return fmMainForm->StringGrid1.Cell(c, r); }
  static Strings Row(int r) { return {Cell(1, r), Cell(2, r), Cell(3, r), Cell(4, r)}; }
  static Strings Grid() {
    Strings out;
    for (int r = 1; r <= 7; ++r)
      for (int c = 1; c <= 4; ++c) out.push_back(Cell(c, r));
    return out;
  }
  static std::string ScoreLine() { return fmMainForm->Label1.Caption(); }
  // Register entries as "call/band/mode", in register order.
  static Strings Register() {
    Strings out;
    for (const TQSO& q : fmMainForm->FQsoList().Entries()) out.push_back(q.CallSign + "/" + q.Band + "/" + q.Mode);
    return out;
  }
  static Strings Keys(const TMultiplierKeys& list) { return list.Texts(); }
  static Strings Sorted(Strings s) {
    std::sort(s.begin(), s.end());
    return s;
  }
};

const Strings kBlank{"", "", "", ""};

TEST_F(Recalc, EmptyTableShowsZeroTotalsWithOrWithoutCQZone) {
  const struct {
    const char* name;
    std::string sql;
  } cases[] = {
      {"full table", LogTableSql()},
      {"no CQZone", "CREATE TABLE \"Log\" (\"CallSign\" TEXT, \"DigiBand\" TEXT);\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Open(c.sql, std::string(c.name) + ".db");
    EXPECT_EQ(Errors(), Strings{});
    for (int r = 1; r <= 6; ++r) EXPECT_EQ(Row(r), kBlank) << "row " << r;
    EXPECT_EQ(Row(7), (Strings{"0", "0", "0", "0"}));
    EXPECT_EQ(ScoreLine(), "Score: 0*(0+0)=0");
    EXPECT_EQ(fmMainForm->FQsoList().Count(), 0);
    EXPECT_EQ(fmMainForm->FStatistics().Count(), 0);
    EXPECT_EQ(fmMainForm->FOblastKeys().Count() + fmMainForm->FDxccKeys().Count(), 0);
    Release();
    Application.ProcessMessages();
  }
}

TEST_F(Recalc, DuplicatesCountOnceWhileOtherBandModeOrCaseCount) {
  Open(LogTableSql() + InsertSql("Log",
                                 "('UT1AA','14','CW','599 UR05','UR','UT1','EU','16'),"
                                 "('UT1AA','14','CW','599 UR05','UR','UT1','EU','16'),"   // the duplicate
                                 "('UT1AA','21','CW','599 UR05','UR','UT1','EU','16'),"   // other band
                                 "('UT1AA','14','SSB','599 UR05','UR','UT1','EU','16'),"  // other mode
                                 "('ut1aa','14','CW','599 UR09','UR','UT1','EU','16')"));
  EXPECT_EQ(Errors(), Strings{});
  EXPECT_EQ(Sorted(Register()), (Strings{"UT1AA/14/CW", "UT1AA/14/SSB", "UT1AA/21/CW", "ut1aa/14/CW"}));
  EXPECT_EQ(Row(4), (Strings{"3", "3", "2", "1"}));
  EXPECT_EQ(Row(5), (Strings{"1", "1", "1", "1"}));
  EXPECT_EQ(Row(7), (Strings{"4", "4", "3", "2"}));
  EXPECT_EQ(ScoreLine(), "Score: 4*(3+2)=20");
  EXPECT_EQ(Sorted(Keys(fmMainForm->FOblastKeys())), (Strings{"14|UR05|", "14|UR09|", "21|UR05|"}));
  EXPECT_EQ(Sorted(Keys(fmMainForm->FDxccKeys())), (Strings{"14|UR|", "21|UR|"}));
}

TEST_F(Recalc, ContinentsAreUpperCasedButNotTrimmed) {
  // One row per contest band, so that each row's points stand in its own grid row.
  Open(LogTableSql() + InsertSql("Log",
                                 "('DL1AA','1.8','CW','','DL','DL','eu',''),"
                                 "('DL1AB','3.5','CW','','DL','DL','Eu',''),"
                                 "('DL1AC','7','CW','','DL','DL','EU',''),"
                                 "('W1AA','14','CW','','K','W','na',''),"
                                 "('UT1AA','21','CW','','UR','UT','af',''),"
                                 "('YZ1AA','28','CW','','YU','YU','eu ','')"));
  const struct {
    int row;
    const char* points;
  } cases[] = {{1, "2"}, {2, "2"}, {3, "2"}, {4, "5"}, {5, "1"}, {6, "5"}};
  for (const auto& c : cases) EXPECT_EQ(Cell(2, c.row), c.points) << "row " << c.row;
  // The last row read (highest callsign) stays in the copy, upper-cased with its blank.
  EXPECT_EQ(ModuleCopy.Continent.Get(), "EU ");
}

TEST_F(Recalc, NullsReadAsEmptyTextAndBandIsRestored) {
  data.ReportReceived.Set("599 UR01");
  data.DxccPrefix.Set("UR");
  data.MainPrefix.Set("UT");
  data.CallSign.Set("UT0ZZ");
  data.Mode.Set("RTTY");
  data.Continent.Set("EU");
  data.CqZone.Set("16");
  Open(LogTableSql() + InsertSql("Log",
                                 "(NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL),"
                                 "('K1ABC','14','CW',NULL,NULL,NULL,NULL,NULL)"));
  EXPECT_EQ(Errors(), Strings{});
  EXPECT_EQ(Register(), (Strings{"//", "K1ABC/14/CW"}));
  EXPECT_EQ(Row(4), (Strings{"1", "5", "0", "1"}));
  EXPECT_EQ(Row(7), (Strings{"2", "10", "0", "2"}));
  EXPECT_EQ(Keys(fmMainForm->FDxccKeys()), (Strings{"||", "14||"}));
  const Strings slots{ModuleCopy.ReportReceived.Get(), ModuleCopy.DxccPrefix.Get(), ModuleCopy.MainPrefix.Get(),
                      ModuleCopy.Continent.Get(), ModuleCopy.CqZone.Get()};
  EXPECT_EQ(slots, (Strings{"", "", "", "", ""}));
  EXPECT_EQ(ModuleCopy.CallSign.Get(), "K1ABC");
  EXPECT_EQ(ModuleCopy.Mode.Get(), "CW");
  EXPECT_EQ(ModuleCopy.Band.Get(), "7");
}

TEST_F(Recalc, LongValuesAreCutAfter255Characters) {
  std::string v;
  while (v.size() < 300) v += "0123456789ABCDEFGHIJ";
  v.resize(300);
  const std::string cut = v.substr(0, 255);
  const std::string q = "'" + v + "'";
  Open(LogTableSql() +
       InsertSql("Log", "(" + q + "," + q + "," + q + "," + q + "," + q + "," + q + "," + q + "," + q + ")"));
  EXPECT_EQ(Errors(), Strings{});
  EXPECT_EQ(Register(), Strings{cut + "/" + cut + "/" + cut});
  EXPECT_EQ(Keys(fmMainForm->FDxccKeys()), Strings{cut + "|" + cut + "|"});
  const Strings slots{ModuleCopy.ReportReceived.Get(), ModuleCopy.DxccPrefix.Get(), ModuleCopy.MainPrefix.Get(),
                      ModuleCopy.CallSign.Get(),       ModuleCopy.Mode.Get(),       ModuleCopy.Continent.Get(),
                      ModuleCopy.CqZone.Get()};
  EXPECT_EQ(slots, Strings(7, cut));
  EXPECT_EQ(ModuleCopy.Band.Get(), "7");
  EXPECT_EQ(Row(7), (Strings{"1", "5", "0", "1"}));
}

TEST_F(Recalc, ColumnsAreFoundByNameIgnoringCaseInAnyOrder) {
  Open(
      "CREATE TABLE \"Log\" (cqzone TEXT, continent TEXT, MAINPREFIX TEXT, Extra TEXT, dxccprefix TEXT, "
      "qsoreportrecived TEXT, qsomode TEXT, digiband TEXT, callsign TEXT);\n"
      "INSERT INTO \"Log\" VALUES ('16','eu','UT1','x','UR','599 UR05','CW','14','UT1AA')");
  EXPECT_EQ(Errors(), Strings{});
  EXPECT_EQ(Register(), Strings{"UT1AA/14/CW"});
  EXPECT_EQ(Row(4), (Strings{"1", "1", "1", "1"}));
  const Strings slots{ModuleCopy.ReportReceived.Get(), ModuleCopy.DxccPrefix.Get(), ModuleCopy.MainPrefix.Get(),
                      ModuleCopy.Continent.Get(), ModuleCopy.CqZone.Get()};
  EXPECT_EQ(slots, (Strings{"599 UR05", "UR", "UT1", "EU", "16"}));
}

TEST_F(Recalc, CaseInsensitiveDatabaseOrderStillFindsDuplicates) {
  // NOCASE sorts "k1abc" among the "K1ABC" rows and "k1abd" before "K1ABE".
  Open(LogTableSql("Log", "TEXT COLLATE NOCASE") + InsertSql("Log",
                                                             "('K1ABC','14','CW','','K','K','NA',''),"
                                                             "('k1abc','14','CW','','K','K','NA',''),"
                                                             "('K1ABC','14','CW','','K','K','NA',''),"
                                                             "('k1abd','14','CW','','K','K','NA',''),"
                                                             "('K1ABE','14','CW','','K','K','NA',''),"
                                                             "('k1abd','14','CW','','K','K','NA',''),"
                                                             "('K1ABC','14','CW','','K','K','NA','')"));
  EXPECT_EQ(Register(), (Strings{"K1ABC/14/CW", "K1ABE/14/CW", "k1abc/14/CW", "k1abd/14/CW"}));
  EXPECT_EQ(Row(4), (Strings{"4", "20", "0", "1"}));
}

TEST_F(Recalc, TableNameIsOnlyEverAnIdentifier) {
  const std::string names[] = {"Lo\"g; DROP TABLE x", "Log\"); DROP TABLE x; --", "Lo\"\"g", "x' OR '1'='1", "select"};
  std::string sql = "CREATE TABLE x (a);\nINSERT INTO x VALUES (1);\n";
  for (size_t i = 0; i < std::size(names); ++i)
    sql += LogTableSql(names[i]) + InsertSql(names[i], "('K1A" + std::to_string(i) + "','14','CW','','K','K','NA','')");
  db = std::make_unique<test::LogDb>(dir.File("log.db"), sql);
  data.Connection = db->Handle();
  for (size_t i = 0; i < std::size(names); ++i) {
    SCOPED_TRACE(names[i]);
    Application.ClearShownErrors();
    data.TableName.Set(names[i]);
    Run();
    EXPECT_EQ(Errors(), Strings{});
    EXPECT_EQ(Register(), Strings{"K1A" + std::to_string(i) + "/14/CW"});
    EXPECT_EQ(db->QueryNumber("SELECT count(*) FROM x"), 1);
    Release();
    Application.ProcessMessages();
  }
  EXPECT_EQ(db->QueryNumber("SELECT count(*) FROM sqlite_master"), 1 + static_cast<long long>(std::size(names)));
}

TEST_F(Recalc, SecondRunOverTheSameLogGivesTheSameState) {
  TfmMainForm& form = Open(LogTableSql() + InsertSql("Log",
                                                     "('UT1AA','14','CW','599 UR05','UR','UT1','EU','16'),"
                                                     "('UT1AA','14','CW','599 UR05','UR','UT1','EU','16'),"
                                                     "('DL1AA','7','SSB','59 001','DL','DL','EU','14'),"
                                                     "('W1AW','10','CW','599 002','K','W1','NA','5'),"
                                                     "('UR5ZZ','28','CW','599 UR25','UR','UR5','EU','16')"));
  const Strings grid = Grid(), reg = Register(), oblasts = Keys(form.FOblastKeys()), dxcc = Keys(form.FDxccKeys());
  const std::string line = ScoreLine();
  ASSERT_EQ(line, "Score: 9*(2+4)=54");
  form.RzBitBtn1.Click();
  EXPECT_EQ(Errors(), Strings{});
  EXPECT_EQ(Grid(), grid);
  EXPECT_EQ(ScoreLine(), line);
  EXPECT_EQ(Register(), reg);
  EXPECT_EQ(Keys(form.FOblastKeys()), oblasts);
  EXPECT_EQ(Keys(form.FDxccKeys()), dxcc);
  EXPECT_EQ(form.FStatistics().Count(), 4);
}

TEST_F(Recalc, FailuresAreShownAndTheWindowGoesOn) {
  const struct {
    const char* name;
    std::string sql;
    const char* table;
    bool connect;
    const char* error;  // the one error shown, whole: the database's own text, or ours
  } cases[] = {
      {"no connection", "", "Log", false, "LogQuery: no connection to the log database"},
      {"no such table", LogTableSql(), "Nope", true, "[SQLite]no such table: Nope (1)"},
      {"no CQZone",
       "CREATE TABLE \"Log\" (\"CallSign\" TEXT, \"DigiBand\" TEXT, \"QSOMode\" TEXT, \"QSOReportRecived\" TEXT, "
       "\"DXCCPrefix\" TEXT, \"MainPrefix\" TEXT, \"Continent\" TEXT);\n"
       "INSERT INTO \"Log\" VALUES ('K1ABC','14','CW','','K','K','NA')",
       "Log", true, "LogQuery: Field 'CQZone' not found"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Application.ClearShownErrors();
    db = std::make_unique<test::LogDb>(dir.File(std::string(c.name) + ".db"), c.sql);
    data.Connection = c.connect ? db->Handle() : nullptr;
    data.TableName.Set(c.table);
    TfmMainForm& form = Run();
    EXPECT_EQ(Errors(), Strings{c.error});
    EXPECT_TRUE(form.RecalcStatistic.Enabled);
    EXPECT_EQ(form.FQsoList().Count(), 0);
    EXPECT_EQ(form.FStatistics().Count(), 0);
    form.RzBitBtn1.Click();  // and again: the same error, nothing else
    EXPECT_EQ(Errors(), (Strings{c.error, c.error}));
    Release();
    Application.ProcessMessages();
  }
}

TEST_F(Recalc, MissingColumnStopsAtTheFirstRowAndLeavesTheScoreLine) {
  TfmMainForm& form = Open(LogTableSql() + InsertSql("Log", "('UT1AA','14','CW','599 UR05','UR','UT1','EU','16')") +
                           "CREATE TABLE \"NoZone\" (\"CallSign\" TEXT, \"DigiBand\" TEXT, \"QSOMode\" TEXT, "
                           "\"QSOReportRecived\" TEXT, \"DXCCPrefix\" TEXT, \"MainPrefix\" TEXT, \"Continent\" TEXT);\n"
                           "INSERT INTO \"NoZone\" VALUES ('DL1AA','21','SSB','59 001','DL','DL','eu'),"
                           "('DL1AB','28','CW','599 002','DL','DL','EU')");
  ASSERT_EQ(ScoreLine(), "Score: 1*(1+1)=2");
  ModuleCopy.TableName.Set("NoZone");
  form.RzBitBtn1.Click();
  EXPECT_EQ(Errors(), Strings{"LogQuery: Field 'CQZone' not found"});
  EXPECT_EQ(form.FQsoList().Count(), 0);
  EXPECT_EQ(form.FStatistics().Count(), 0);
  EXPECT_EQ(form.FOblastKeys().Count() + form.FDxccKeys().Count(), 0);
  EXPECT_EQ(Grid(), Strings(28, ""));
  EXPECT_EQ(ScoreLine(), "Score: 1*(1+1)=2");
  EXPECT_TRUE(form.RecalcStatistic.Enabled);
  // The first seven columns of the first row were read; Band is not restored.
  EXPECT_EQ(ModuleCopy.CallSign.Get(), "DL1AA");
  EXPECT_EQ(ModuleCopy.Continent.Get(), "EU");
  EXPECT_EQ(ModuleCopy.Band.Get(), "21");
  // The query the failure left open does not stand in the way of the next run.
  ModuleCopy.TableName.Set("Log");
  form.RzBitBtn1.Click();
  EXPECT_EQ(Errors().size(), 1u);
  EXPECT_EQ(Register(), Strings{"UT1AA/14/CW"});
  EXPECT_EQ(ModuleCopy.Band.Get(), "21");
}

TEST_F(Recalc, ReleaseDuringTheRunDestroysTheWindowOnlyAfterIt) {
  TfmMainForm* released = nullptr;
  // Delivered by the run's first pump; the release request it posts waits for the second.
  detail::PostToLoop([&] {
    released = fmMainForm;
    Release();
  });
  db = std::make_unique<test::LogDb>(dir.File("log.db"),
                                     LogTableSql() + InsertSql("Log",
                                                               "('UT1AA','14','CW','599 UR05','UR','UT1','EU','16'),"
                                                               "('DL1AA','7','CW','599 001','DL','DL','EU','14')"));
  data.Connection = db->Handle();
  ::Run(0, &data);
  ASSERT_NE(released, nullptr);
  EXPECT_EQ(fmMainForm, nullptr);
  ASSERT_TRUE(Application.IsLiveForm(released));
  EXPECT_EQ(released->FQsoList().Count(), 2);
  EXPECT_EQ(released->Label1.Caption(), "Score: 3*(1+2)=9");
  EXPECT_TRUE(released->RecalcStatistic.Enabled);
  Application.ProcessMessages();
  EXPECT_FALSE(Application.IsLiveForm(released));
  EXPECT_EQ(Errors(), Strings{});
}

TEST_F(Recalc, ALockedLogFailsAfterTheWaitLimitAndTheWindowGoesOn) {
  // The host's connection waits 100 s per step for a lock (the SQLite driver's default); a run
  // must give up after the query's own limit instead.
  Open(LogTableSql() + InsertSql("Log",
                                 "('UT1AA','14','CW','599 UR05','UR','UT1','EU','16'),"
                                 "('DL1AA','7','CW','599 001','DL','DL','EU','14')"));
  ASSERT_EQ(ScoreLine(), "Score: 3*(1+2)=9");
  const std::string locked = "[SQLite]database is locked (5)";
  using Clock = std::chrono::steady_clock;
  auto seconds = [](Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); };
  ExclusiveLockHolder holder(db->Path());
  ASSERT_TRUE(holder.Locked());

  Release();
  Application.ProcessMessages();
  auto t0 = Clock::now();
  TfmMainForm& form = Run();  // the first show, with the window's own limit
  EXPECT_LT(seconds(t0), 4.0 * TLogQuery::kDefaultWaitSeconds);
  EXPECT_EQ(Errors(), Strings{locked});
  EXPECT_EQ(form.FQsoList().Count(), 0);
  EXPECT_TRUE(form.RecalcStatistic.Enabled);

  form.LogQuery.SetWaitLimit(1);
  t0 = Clock::now();
  form.RzBitBtn1.Click();
  EXPECT_LT(seconds(t0), 10.0);
  EXPECT_EQ(Errors(), (Strings{locked, locked}));

  holder.Release();
  form.RzBitBtn1.Click();
  EXPECT_EQ(Errors().size(), 2u);
  EXPECT_EQ(ScoreLine(), "Score: 3*(1+2)=9");
  EXPECT_EQ(Register(), (Strings{"DL1AA/7/CW", "UT1AA/14/CW"}));
}

}  // namespace
}  // namespace vdx::sqlitetest
