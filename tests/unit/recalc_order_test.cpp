// The order of a re-score's steps, seen from the message loop: a run pumps the pending messages
// twice, once in the Recalc handler before the action is disabled and once after the log query
// has opened. A band click, a Recalc click or an _AddQSO posted to the loop runs at one of these
// points; where it runs decides the bands the oblast window selects and the counts the run ends
// with.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/module_copy.h"
#include "widgets/application.h"
#include "plugin/exports.h"
#include "plugin_fixture.h"
#include "sqlite_fixture.h"
#include "ui/dom_list_form.h"
#include "ui/main_form.h"
#include "ui/window_refs.h"

namespace vdx::test {
namespace {

using sqlitetest::InsertSql;
using sqlitetest::LogTableSql;

// What a posted call sees when the loop delivers it, before it acts.
struct Seen {
  std::string band;    // the oblast window's band
  bool recalcEnabled;  // the action RecalcStatistic
  int registered;      // QSOs in the register
  bool operator==(const Seen&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Seen& s) {
  return os << "{" << s.band << ", " << (s.recalcEnabled ? "enabled" : "disabled") << ", " << s.registered << "}";
}

enum class Act { None, ClickBand28, ClickRecalc, AddQso };

struct Case {
  const char* name;
  Act atFirstPump, atSecondPump;
  Seen first, second;     // seen at the first and the second pump
  std::string finalBand;  // the oblast window's band after the run
  int qsos, points;       // the Total row after the run
  std::string copyBand;   // the module copy's band after the run
};

class RecalcOrder : public PluginTest {
 protected:
  // Rows in the query's (callsign) order: 7, 14, 21. The host's last record was on 3.5; the
  // oblast window is open on 24.
  void SetUp() override {
    PluginTest::SetUp();
    db = std::make_unique<LogDb>(dir.File("log.db"),
                                 LogTableSql() + InsertSql("Log",
                                                           "('DL1AA','7','CW','599 001','DL','DL1','EU','14'),"
                                                           "('UT1AA','14','CW','599 UR05','UR','UT1','EU','16'),"
                                                           "('UT2AA','21','CW','599 UR07','UR','UT2','EU','16')"));
    data.Band.Set("3.5");
    TfmMainForm& form = Open();
    form.RzBitBtn2.Click();  // the oblast window
    Application.ProcessMessages();
    ASSERT_NE(fmDomList, nullptr);
    fmDomList->RzBitBtn8.Click();  // 24: a band neither the host nor the log uses
  }

  void Do(Act a) {
    switch (a) {
      case Act::None: break;
      case Act::ClickBand28: fmDomList->RzBitBtn9.Click(); break;
      case Act::ClickRecalc: fmMainForm->RzBitBtn1.Click(); break;
      case Act::AddQso:  // a QSO that is not in the log, on 28
        EXPECT_EQ(Add({"K1ZZ", "28", "CW", "K", "NA", "599 001"}), 5);
        break;
    }
  }
  static Seen Now() {
    return {fmDomList->CurrentBand(), fmMainForm->RecalcStatistic.Enabled, fmMainForm->FQsoList().Count()};
  }
};

TEST_F(RecalcOrder, CallsPostedDuringARunActWhereTheRunPumps) {
  const Case cases[] = {
      // The band clicked at the first pump gives way to the host's band, then to the rows' bands.
      {"band click at the first pump",
       Act::ClickBand28,
       Act::None,
       {"24", true, 3},
       {"3.5", false, 0},
       "21",
       3,
       4,
       "3.5"},
      // Clicked while rows are to come: the rows move the window on.
      {"band click at the second pump",
       Act::None,
       Act::ClickBand28,
       {"24", true, 3},
       {"3.5", false, 0},
       "21",
       3,
       4,
       "3.5"},
      // A QSO logged before the run is cleared with the rest; its band is the band the run saves.
      {"_AddQSO at the first pump", Act::AddQso, Act::None, {"24", true, 3}, {"28", false, 0}, "21", 3, 4, "28"},
      // Logged after the register was cleared: it stays, beside the log's rows.
      {"_AddQSO at the second pump", Act::None, Act::AddQso, {"24", true, 3}, {"3.5", false, 0}, "21", 4, 9, "3.5"},
      // A complete nested run before this one disables the action.
      {"Recalc at the first pump", Act::ClickRecalc, Act::None, {"24", true, 3}, {"3.5", false, 0}, "21", 3, 4, "3.5"},
      // A nested run closes the query: this run reads no more rows and ends with its state.
      {"Recalc at the second pump", Act::None, Act::ClickRecalc, {"24", true, 3}, {"3.5", false, 0}, "21", 3, 4, "3.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Seen> seen;
    // The first call is delivered by the handler's pump and posts the second, which waits for
    // the next pump: the one after the query opened.
    detail::PostToLoop([&] {
      seen.push_back(Now());
      Do(c.atFirstPump);
      detail::PostToLoop([&] {
        seen.push_back(Now());
        Do(c.atSecondPump);
      });
    });
    fmMainForm->RzBitBtn1.Click();
    ASSERT_EQ(seen.size(), 2u) << "the run pumped the loop " << seen.size() << " times";
    EXPECT_EQ(seen[0], c.first);
    EXPECT_EQ(seen[1], c.second);
    EXPECT_EQ(fmDomList->CurrentBand(), c.finalBand);
    EXPECT_EQ(fmMainForm->StringGrid1.Cell(1, 7), std::to_string(c.qsos));
    EXPECT_EQ(fmMainForm->StringGrid1.Cell(2, 7), std::to_string(c.points));
    EXPECT_EQ(fmMainForm->FQsoList().Count(), c.qsos);
    EXPECT_TRUE(fmMainForm->RecalcStatistic.Enabled);
    EXPECT_EQ(ModuleCopy.Band.Get(), c.copyBand);
    EXPECT_EQ(Errors(), std::vector<std::string>{});
    // The next case starts from the log's own state again.
    data.Band.Set("3.5");
    Set({"", "3.5", "", "", "", ""});
    GetScore(&data);
    fmMainForm->RzBitBtn1.Click();
    Application.ProcessMessages();
    fmDomList->RzBitBtn8.Click();
  }
}

}  // namespace
}  // namespace vdx::test
