// The contest core against the statistics window: the same log table, scored once by the
// window's re-score (through the module copy) and once by the core straight from the log query,
// gives the same register, statistics and keys, and a failing table the same error text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/errors.h"
#include "logdb/log_rows.h"
#include "plugin_fixture.h"
#include "scoring/contest.h"

namespace vdx::test {
namespace {

using Strings = std::vector<std::string>;
using sqlitetest::InsertSql;
using sqlitetest::LogTableSql;

struct Snapshot {
  Strings qsos, statistics, oblasts, dxcc;
  bool operator==(const Snapshot&) const = default;
};

Snapshot Take(const TContest& c) {
  Snapshot s;
  for (const TQSO& q : c.Register().Entries()) s.qsos.push_back(q.CallSign + "/" + q.Band + "/" + q.Mode);
  for (const TStatistic& st : c.Statistics().Items())
    s.statistics.push_back(st.Band + ":" + std::to_string(st.QsoCount) + "," + std::to_string(st.Points) + "," +
                           std::to_string(st.OblastCount) + "," + std::to_string(st.DxccCount));
  s.oblasts = c.OblastKeys().Texts();
  s.dxcc = c.DxccKeys().Texts();
  return s;
}

class Contest : public PluginTest {
 protected:
  // The table read by the log's row reader over the test's connection, each row scored by the
  // core straight from its texts.
  TContest ScoreWithCore(const std::string& table) {
    TLogQuery query(nullptr, "LogQuery");
    query.SetConnection(db->Handle());
    TContest contest;
    OpenLogTable(query, table);
    ReadLogRows(query, [&](const LogRow& row) { contest.ScoreQso(FieldsOfLogRow(row, {"UR", "EU"}), true); });
    return contest;
  }
};

TEST_F(Contest, ScoresALogAsTheWindowDoes) {
  db = std::make_unique<LogDb>(
      dir.File("log.db"),
      LogTableSql("Log", "TEXT COLLATE NOCASE") +
          InsertSql("Log",
                    "('UT1AA','14','CW','599 UR05','UR','UT1','EU','16'),"   // oblast and DXCC on 20 m
                    "('ut1aa','14','CW','599 UR05','UR','UT1','eu','16'),"   // another callsign by bytes
                    "('UT1AA','14','CW','599 UR05','UR','UT1','EU','16'),"   // duplicate
                    "('UT2AB','14','SSB','59 ur07 ','UR','UT2','EU','16'),"  // oblast from a trimmed report
                    "('DL1AA','18','CW','599 001','DL','DL','eu','14'),"     // a band without a grid row
                    "('JA1AA','28','CW','599 002','JA','JA1','AS','25'),"
                    "(NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL)"));
  const TContest core = ScoreWithCore("Log");
  Open();
  EXPECT_EQ(Errors(), Strings{});
  const Snapshot window = Take(fmMainForm->Contest());
  EXPECT_EQ(Take(core), window);
  EXPECT_EQ(window.qsos.size(), 6u);
  EXPECT_EQ(core.Total().Score(), fmMainForm->Contest().Total().Score());
  EXPECT_GT(core.Total().Score(), 0);
}

TEST_F(Contest, AFailingTableRaisesTheTextTheWindowShows) {
  db = std::make_unique<LogDb>(
      dir.File("log.db"),
      "CREATE TABLE \"NoZone\" (\"CallSign\" TEXT, \"DigiBand\" TEXT, \"QSOMode\" TEXT, "
      "\"QSOReportRecived\" TEXT, \"DXCCPrefix\" TEXT, \"MainPrefix\" TEXT, "
      "\"Continent\" TEXT);\nINSERT INTO \"NoZone\" VALUES ('DL1AA','21','SSB','','DL','DL','EU')");
  for (const char* table : {"NoZone", "Missing"}) {
    SCOPED_TRACE(table);
    std::string raised = "(nothing)";
    try {
      ScoreWithCore(table);
    } catch (const EDatabaseError& e) {
      raised = e.what();
    }
    data.TableName.Set(table);
    Open();
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(raised, Errors().front());
    Release();
    Application.ProcessMessages();
    Application.ClearShownErrors();
  }
}

}  // namespace
}  // namespace vdx::test
