// The statistics window and the oblast window as real Win32 windows.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/dialog_watcher.h"
#include "host/module_copy.h"
#include "log_database.h"
#include "widgets/application.h"
#include "base/files.h"
#include "plugin/exports.h"
#include "ui/dom_list_form.h"
#include "ui/main_form.h"
#include "ui/window_refs.h"
#include "window_helpers.h"

namespace {

// Runs the plug-in's windows inside the test process and looks at them both through Win32 calls
// and through the form pointers fmMainForm and fmDomList. The fixture prepares settings, the
// oblast file and the contest record; Open then creates the log and the window, Add logs further
// QSOs, and TearDown releases what is left. Much of the window's work happens in messages, so
// tests pump between an action and its check. The two Placement tests that save and restore form a
// pair across two processes and must run in that order.
void Pump(DWORD ms) { vdx::wintest::PumpMessages(ms); }

// The settings key and the Plugins folder beside the executable are this test case's alone:
// each case runs as an executable of its own name (see CMakeLists.txt).
using vdx::wintest::ChildWithText;
using vdx::wintest::ClickWindow;
using vdx::wintest::HostKey;
using vdx::wintest::StoredSetting;
using vdx::wintest::StoreSetting;

// The log each test opens on: UR05 worked on 14, and a QSO on 7.
const std::vector<vdx::wintest::Qso> kLog = {{"UT1AA", "14", "CW", "UR", "EU", "599 UR05", "UT1"},
                                             {"DL1AA", "7", "CW", "DL", "EU", "599 001", "DL1"}};

// The log database belongs to the fixture and outlives the window: TearDown releases the window
// before the members are destroyed, so the connection handle in data stays usable until then.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test starts from a user profile without stored placement, except the one that reads
    // what the previous process stored.
    if (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) != "RestoreInSecondProcess")
      RegDeleteTreeA(HKEY_CURRENT_USER, HostKey().c_str());
    // The folder may remain from an earlier run, so the result of creating it is not checked.
    const std::string plugins = vdx::wintest::ExecutableFolder() + "Plugins";
    CreateDirectoryA(plugins.c_str(), nullptr);
    // The two lines become the two rows of the oblast list. The stream is a temporary, closed at
    // the end of this statement, so the file is complete before a window opens.
    std::ofstream(plugins + "\\Vondrel.DOM", std::ios::binary) << "UT1=UR05 Kyivska\r\nUT2=UR07 Lvivska\r\n";
    data = vdx::TContestData{};
    data.TableName.Set("Log");
    data.OwnDxccPrefix.Set("UR");
    data.OwnContinent.Set("EU");
    data.CaptionPrefix.Set("Test");
  }
  // Also runs after tests that have already released or closed the window, so Release has to cope
  // with there being none. The pumping lets the destruction finish before the next test.
  void TearDown() override {
    Release();
    Pump(50);
  }
  // The database is created at the first opening and reused by later ones, so a test that reopens
  // the window sees the same log. Without a log the connection stays as the test left it, null
  // after SetUp. Failures are EXPECTs because ASSERT cannot be used in a function that returns a
  // value.
  HWND Open(bool withLog = true) {
    if (withLog && !db) {
      db = std::make_unique<vdx::wintest::LogDatabase>(
          vdx::wintest::LogDatabase::PathFor(::testing::UnitTest::GetInstance()->current_test_info()->name()));
      EXPECT_TRUE(db->Connected() && db->CreateLog("Log", kLog)) << db->Error();
    }
    if (withLog) data.Connection = db->Handle();
    const auto h = ::Run(0, &data);
    EXPECT_NE(h, 0u);
    Pump(50);
    return reinterpret_cast<HWND>(h);
  }
  // Returns what AddQSO returns: in these tests 2 for a DL station, 1 for one with the own prefix
  // UR, and 0 when no window is open. Mode and continent are fixed, so callers vary only what the
  // tests depend on.
  int Add(const char* call, const char* band, const char* prefix, const char* report) {
    data.CallSign.Set(call);
    data.Band.Set(band);
    data.Mode.Set("CW");
    data.DxccPrefix.Set(prefix);
    data.Continent.Set("EU");
    data.ReportReceived.Set(report);
    return AddQSO(&data);
  }
  std::unique_ptr<vdx::wintest::LogDatabase> db;
  vdx::TContestData data{};
};

// ---------------------------------------------------------------- frames

class Frames : public WindowTest {};

TEST_F(Frames, StatisticsWindowSizeStyleAndChildren) {
  HWND h = Open();
  ASSERT_TRUE(IsWindow(h));
  RECT rc;
  GetClientRect(h, &rc);
  EXPECT_EQ(rc.right, 328);
  EXPECT_EQ(rc.bottom, 193);
  const LONG style = GetWindowLongA(h, GWL_STYLE), ex = GetWindowLongA(h, GWL_EXSTYLE);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  EXPECT_FALSE(style & WS_THICKFRAME);
  EXPECT_TRUE(ex & WS_EX_TOPMOST);
  EXPECT_TRUE(IsWindowVisible(h));
  char caption[128];
  GetWindowTextA(h, caption, sizeof caption);
  EXPECT_STREQ(caption, "Test in Vondrel DX Contest");
  HWND recalc = ChildWithText(h, "Recalc");
  ASSERT_NE(recalc, nullptr);
  RECT br;
  GetWindowRect(recalc, &br);
  // The button's rectangle comes in screen coordinates; treated as two points, it is converted to
  // the client coordinates of the window, in which the expected position is given.
  MapWindowPoints(nullptr, h, reinterpret_cast<POINT*>(&br), 2);
  EXPECT_EQ(br.left, 120);
  EXPECT_EQ(br.top, 149 + 18);
  EXPECT_EQ(br.right - br.left, 102);
  EXPECT_EQ(br.bottom - br.top, 25);
  EXPECT_NE(ChildWithText(h, "UR Oblast"), nullptr);
  // UT1AA in the own country brings 1 point and DL1AA 2, together 3; times the 3 in the brackets
  // that makes 9.
  EXPECT_NE(ChildWithText(h, "Score: 3*(1+2)=9"), nullptr);  // the score line of the two log rows
}

TEST_F(Frames, OblastWindowSizeableTopMostWithoutMaximize) {
  HWND h = Open();
  ClickWindow(ChildWithText(h, "UR Oblast"));
  Pump(50);
  // Clicking the button is what creates this form, and the lines below dereference the pointer, so
  // the test stops here when it is null.
  ASSERT_NE(vdx::fmDomList, nullptr);
  HWND l = reinterpret_cast<HWND>(vdx::fmDomList->WindowHandle());
  RECT wr;
  GetWindowRect(l, &wr);
  EXPECT_EQ(wr.right - wr.left, 339);
  EXPECT_EQ(wr.bottom - wr.top, 182);
  const LONG style = GetWindowLongA(l, GWL_STYLE), ex = GetWindowLongA(l, GWL_EXSTYLE);
  EXPECT_TRUE(style & WS_THICKFRAME);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  EXPECT_TRUE(ex & WS_EX_TOPMOST);
  char caption[64];
  GetWindowTextA(l, caption, sizeof caption);
  EXPECT_STREQ(caption, "UR Oblast");
  // The band buttons span the panel, which spans the client area.
  RECT cr;
  GetClientRect(l, &cr);
  EXPECT_EQ(vdx::fmDomList->Panel2.Width(), cr.right);
  // Nine buttons share the width by integer division: a client width of 323 would give 35 each,
  // with the last button starting at 280.
  const int w = cr.right / 9;
  EXPECT_EQ(vdx::fmDomList->RzBitBtn1.Width(), w);
  EXPECT_EQ(vdx::fmDomList->RzBitBtn4.Left(), 8 * w);
  // A second click neither creates another window nor changes the first.
  vdx::TfmDomList* first = vdx::fmDomList;
  ClickWindow(ChildWithText(h, "UR Oblast"));
  Pump(20);
  EXPECT_EQ(vdx::fmDomList, first);
}

// ---------------------------------------------------------------- closing

class Closing : public WindowTest {};

// Closing from the system menu only minimizes. The form stays alive and goes on counting, and
// another Run returns the same window instead of a new one.
TEST_F(Closing, SystemCloseMinimizesAndKeepsTheCounts) {
  HWND h = Open();
  EXPECT_EQ(Add("DL2AA", "7", "DL", ""), 2);
  SendMessageA(h, WM_SYSCOMMAND, SC_CLOSE, 0);
  Pump(50);
  EXPECT_TRUE(IsWindow(h));
  EXPECT_TRUE(IsIconic(h));
  ASSERT_NE(vdx::fmMainForm, nullptr);
  EXPECT_EQ(Add("DL3AA", "7", "DL", ""), 2);
  SendMessageA(h, WM_SYSCOMMAND, SC_RESTORE, 0);
  Pump(50);
  EXPECT_FALSE(IsIconic(h));
  // DL1AA from the log, DL2AA added before minimizing and DL3AA added while minimized make three
  // QSOs on band 7.
  EXPECT_EQ(vdx::fmMainForm->StringGrid1.Cell(1, 3), "3");
  EXPECT_EQ(reinterpret_cast<HWND>(::Run(0, &data)), h);
}

// Unlike the system menu command, WM_CLOSE ends the form. The form pointer is null as soon as the
// message returns, while the window handle goes only once messages are pumped, so the checks
// before the pumping cover the state in between.
TEST_F(Closing, CloseMessageHidesAndEndsTheWindow) {
  HWND h = Open();
  SendMessageA(h, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindowVisible(h));
  EXPECT_EQ(vdx::fmMainForm, nullptr);
  EXPECT_EQ(Add("DL2AA", "7", "DL", ""), 0);
  Pump(50);
  EXPECT_FALSE(IsWindow(h));
  HWND again = Open();
  EXPECT_TRUE(IsWindow(again));
}

// ---------------------------------------------------------------- marks

class Marks : public WindowTest {
 protected:
  // Pure red pixels inside the list view as it is painted now.
  static int RedPixels(HWND lv) {
    // Forces the painting to happen before this call returns, so the copy below does not pick up
    // an older picture.
    RedrawWindow(lv, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    RECT rc;
    GetClientRect(lv, &rc);
    using namespace vdx::win32;
    const WindowDc dc(lv);
    const MemoryDc mem(CreateCompatibleDC(dc.get()));
    // Made compatible with the window's DC: a bitmap made from the fresh memory DC would be
    // monochrome and could hold no red. The objects are destroyed in reverse order, so the
    // selection ends before the bitmap is deleted and the bitmap goes before its DC.
    const GdiObject bmp(CreateCompatibleBitmap(dc.get(), rc.right, rc.bottom));
    const SelectedObject selected(mem.get(), bmp.get());
    BitBlt(mem.get(), 0, 0, rc.right, rc.bottom, dc.get(), 0, 0, SRCCOPY);
    int red = 0;
    for (int y = 0; y < rc.bottom; ++y)
      for (int x = 0; x < rc.right; ++x)
        if (GetPixel(mem.get(), x, y) == RGB(255, 0, 0)) ++red;
    return red;
  }
};

// Goes through three bands: one with nothing worked, then 14 with both codes worked, then 21 with
// nothing again. The zero at the end shows that the marks follow the selected band and are not
// left over from the previous painting.
TEST_F(Marks, CodesWorkedOnTheSelectedBandArePaintedRed) {
  HWND h = Open();  // the log holds UR05 on 14
  ClickWindow(ChildWithText(h, "UR Oblast"));
  Pump(100);
  ASSERT_NE(vdx::fmDomList, nullptr);
  HWND lv = reinterpret_cast<HWND>(vdx::fmDomList->LV1.Handle());
  ASSERT_TRUE(IsWindow(lv));
  EXPECT_EQ(ListView_GetItemCount(lv), 2);
  vdx::fmDomList->SelectBand(1);
  Pump(30);
  EXPECT_EQ(RedPixels(lv), 0);
  // UT2 stands for UR07 in the oblast file, so together with UR05 from the log both rows are now
  // worked on 14.
  EXPECT_EQ(Add("UT2AA", "14", "UR", "599 UR07"), 1);  // moves the window to 14
  Pump(30);
  EXPECT_TRUE(vdx::fmDomList->RzBitBtn5.Down());
  const int both = RedPixels(lv);
  // A loose lower limit, since the exact number of pixels depends on how the font is drawn.
  EXPECT_GT(both, 20);
  ClickWindow(reinterpret_cast<HWND>(vdx::fmDomList->RzBitBtn7.Handle()));  // band 21: nothing worked there
  Pump(30);
  EXPECT_TRUE(vdx::fmDomList->RzBitBtn7.Down());
  EXPECT_EQ(RedPixels(lv), 0);
}

// ---------------------------------------------------------------- errors

class Errors : public WindowTest {};

TEST_F(Errors, AFailedRecalculationShowsItsMessageAndTheWindowGoesOn) {
  // Has to exist before the window opens, because the first failure already happens during the
  // opening.
  vdx::support::DialogWatcher watcher;
  data.Connection = nullptr;
  HWND h = Open(false);
  Pump(100);
  ASSERT_TRUE(IsWindow(h));
  EXPECT_TRUE(IsWindowVisible(h));
  auto seen = watcher.Seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NE(seen[0].text.find("connection"), std::string::npos) << seen[0].text;
  ClickWindow(ChildWithText(h, "Recalc"));  // the button's handler fails the same way
  Pump(200);
  // The count includes the message from the opening, so the click has added exactly one.
  EXPECT_EQ(watcher.Seen().size(), 2u);
  EXPECT_TRUE(IsWindow(h));
  // The failed handler must leave the button usable for another try.
  EXPECT_TRUE(vdx::fmMainForm->RecalcStatistic.Enabled);
}

// ---------------------------------------------------------------- placement

class Placement : public WindowTest {};

// Gives both windows positions that differ from each other, so a mix-up of the two stored sections
// would show. The values reappear as expectations in RestoreInSecondProcess; change them together.
TEST_F(Placement, SaveInFirstProcess) {
  RegDeleteTreeA(HKEY_CURRENT_USER, HostKey().c_str());
  HWND h = Open();
  // SWP_NOSIZE makes the call ignore the two zeros, so only the position changes. The oblast
  // window below gets a new size as well.
  SetWindowPos(h, nullptr, 111, 122, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ClickWindow(ChildWithText(h, "UR Oblast"));
  Pump(50);
  ASSERT_NE(vdx::fmDomList, nullptr);
  HWND l = reinterpret_cast<HWND>(vdx::fmDomList->WindowHandle());
  SetWindowPos(l, nullptr, 133, 344, 400, 200, SWP_NOZORDER);
  ClickWindow(reinterpret_cast<HWND>(vdx::fmDomList->RzBitBtn8.Handle()));  // band 24
  Pump(50);
  Release();
  Pump(100);  // destruction saves both windows
  // The band is stored as an index, not as its name: band 24 is "8".
  EXPECT_EQ(StoredSetting("TfmMainForm", "CurrentBand"), "8");
  EXPECT_EQ(StoredSetting("TfmMainForm", "Left"), "111");
  EXPECT_EQ(StoredSetting("TfmDomList", "Top"), "344");
}

// Depends on SaveInFirstProcess having run before under the same executable name, since the
// settings key is built from that name. SetUp leaves the key alone for this test.
TEST_F(Placement, RestoreInSecondProcess) {
  HWND h = Open();
  RECT wr;
  GetWindowRect(h, &wr);
  EXPECT_EQ(wr.left, 111);
  EXPECT_EQ(wr.top, 122);
  ClickWindow(ChildWithText(h, "UR Oblast"));
  Pump(50);
  ASSERT_NE(vdx::fmDomList, nullptr);
  // No band button is clicked in this process, so the pressed one can come only from the stored
  // index.
  EXPECT_TRUE(vdx::fmDomList->RzBitBtn8.Down());
  EXPECT_FALSE(vdx::fmDomList->RzBitBtn4.Down());
  GetWindowRect(reinterpret_cast<HWND>(vdx::fmDomList->WindowHandle()), &wr);
  EXPECT_EQ(wr.left, 133);
  EXPECT_EQ(wr.top, 344);
  EXPECT_EQ(wr.right - wr.left, 400);
}

// The settings are written before Open because the placement is applied while the window opens.
TEST_F(Placement, OffScreenPlacementIsMovedBackOnScreen) {
  ASSERT_TRUE(StoreSetting("TfmMainForm", "Left", "-5000"));
  ASSERT_TRUE(StoreSetting("TfmMainForm", "Top", "9000"));
  HWND h = Open();
  RECT wr;
  GetWindowRect(h, &wr);
  // MONITOR_DEFAULTTONULL returns null when the rectangle touches no monitor; the other flags
  // would give a monitor even for a window out of sight.
  EXPECT_NE(MonitorFromRect(&wr, MONITOR_DEFAULTTONULL), nullptr) << wr.left << "," << wr.top;
  EXPECT_GE(wr.left, 0);
  EXPECT_LT(wr.top, GetSystemMetrics(SM_CYVIRTUALSCREEN));
}

}  // namespace

// Stored settings are not cleared here but in SetUp, which knows the test's name and can spare the
// one that restores.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
