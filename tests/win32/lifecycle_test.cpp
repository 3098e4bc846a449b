// The statistics window's life as the host drives it: _Run builds and shows it and re-scores
// the log table, _GetScore/_AddQSO score against its register, _Release and closing end it.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "plugin_fixture.h"

namespace vdx::wintest {
namespace {

using Lifecycle = PluginTest;

const Qso kNewQso = {"SP9NEW", "14", "CW", "SP", "EU", "599 010", "SP9"};

// The last Add tells whether the earlier one left a trace: 2 means the QSO is new, -1 would mean
// that it had been kept for the next window.
TEST_F(Lifecycle, WithoutWindowNothingIsScoredOrRegistered) {
  EXPECT_EQ(Score(kNewQso), 0);
  EXPECT_EQ(Add(kNewQso), 0);
  ASSERT_NE(Run(), nullptr);
  EXPECT_EQ(Add(kNewQso), 2) << "a QSO added without a window was registered";
}

// Releasing and pumping at the end of a round makes the next Run build a window anew, with the
// next caption prefix. An empty prefix keeps the space before "in".
TEST_F(Lifecycle, RunTwiceShowsOneTopmostWindowWithCaption) {
  struct Case {
    std::string prefix, caption;
  };
  for (const Case& c : {Case{"UR5TEST", "UR5TEST in Vondrel DX Contest"}, Case{"", " in Vondrel DX Contest"}}) {
    SCOPED_TRACE("caption prefix \"" + c.prefix + "\"");
    Put(record_.CaptionPrefix, c.prefix);
    const HWND first = Run();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Run(), first);
    EXPECT_TRUE(IsWindow(first));
    EXPECT_TRUE(IsWindowVisible(first));
    EXPECT_NE(GetWindowLongA(first, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    EXPECT_EQ(WindowText(first), c.caption);
    Plugin().Release();
    EXPECT_TRUE(PumpUntilDestroyed(first));
  }
}

TEST_F(Lifecycle, RunRegistersEveryLoggedQso) {
  ASSERT_NE(Run(), nullptr);
  for (const Qso& q : LoggedQsos()) {
    SCOPED_TRACE(q.call);
    EXPECT_EQ(Score(q), -1);
    // The mode is part of what makes a dupe: the same call and band in another mode must score
    // again.
    Qso otherMode = q;
    otherMode.mode = "RTTY";
    EXPECT_GT(Score(otherMode), 0);
  }
}

TEST_F(Lifecycle, PointsAndDupes) {
  struct Case {
    std::string ownDxcc, ownContinent;
    Qso qso;
    int points;
  };
  // The rows build on one register, so their order matters: the second row adds DL2ZZZ on 14 in
  // CW, which turns the fifth into a dupe, while SSB or band 7 gives 2 points again. UT1ZZZ from
  // the first row is still a dupe in the last, though the own prefix has changed from UR to DL.
  const std::vector<Case> cases = {
      {"UR", "EU", {"UT1ZZZ", "14", "CW", "UR", "EU"}, 1},  {"UR", "EU", {"DL2ZZZ", "14", "CW", "DL", "EU"}, 2},
      {"UR", "EU", {"SP2ZZZ", "14", "CW", "SP", "eu"}, 2},  {"UR", "EU", {"W1ZZZ", "14", "CW", "K", "NA"}, 5},
      {"UR", "EU", {"DL2ZZZ", "14", "CW", "DL", "EU"}, -1}, {"UR", "EU", {"DL2ZZZ", "14", "SSB", "DL", "EU"}, 2},
      {"UR", "EU", {"DL2ZZZ", "7", "CW", "DL", "EU"}, 2},   {"DL", "EU", {"UT2ZZZ", "14", "CW", "UR", "EU"}, 10},
      {"DL", "EU", {"DL3ZZZ", "14", "CW", "DL", "EU"}, 1},  {"DL", "EU", {"F5ZZZ", "14", "CW", "F", "EU"}, 2},
      {"DL", "EU", {"JA1ZZZ", "14", "CW", "JA", "AS"}, 5},  {"DL", "EU", {"UT1ZZZ", "14", "CW", "UR", "EU"}, -1},
  };
  ASSERT_NE(Run(), nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ownDxcc + "/" + c.ownContinent + " works " + c.qso.call + " " + c.qso.band + " " + c.qso.mode);
    // Written after Run: the points must follow the record passed with the call, not the values
    // present when the window was built.
    Put(record_.OwnDxccPrefix, c.ownDxcc);
    Put(record_.OwnContinent, c.ownContinent);
    EXPECT_EQ(Score(c.qso), c.points);
    EXPECT_EQ(Score(c.qso), c.points) << "_GetScore registered the QSO";
    EXPECT_EQ(Add(c.qso), c.points);
    EXPECT_EQ(Score(c.qso), -1) << "_AddQSO did not register the QSO";
  }
}

TEST_F(Lifecycle, ReleaseIsDeferredAndActsOnce) {
  Plugin().Release();  // no window yet: nothing happens
  const HWND first = Run();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Add(kNewQso), 2);
  Plugin().Release();
  // A second release must not leave a message behind that could end the window built next; the
  // pump after the second Run gives such a message time to arrive.
  Plugin().Release();
  EXPECT_TRUE(IsWindow(first)) << "destroyed before the host's message loop ran";
  // The QSO was added, so a reachable register would answer -1; 0 shows that scoring stops at once
  // although the window still exists.
  EXPECT_EQ(Score(kNewQso), 0);
  EXPECT_EQ(Add(kNewQso), 0);
  EXPECT_TRUE(PumpUntilDestroyed(first));

  const HWND second = Run();
  ASSERT_NE(second, nullptr);
  PumpMessages(200);
  EXPECT_TRUE(IsWindow(second)) << "an earlier release reached the new window";
  EXPECT_EQ(Add(kNewQso), 2) << "the new window's register is not empty";
}

// A host window whose posted message makes a host call: run by whatever pumps the thread's
// messages next, the plug-in's own pumps included.
class HostCall {
 public:
  explicit HostCall(std::function<void()> call) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "VdxTestHostCall";
    RegisterClassA(&wc);  // fails harmlessly when already there
    window_ = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    call_ = std::move(call);
  }
  ~HostCall() {
    // Destroying the window first discards a message still queued; call_ then lets go of the
    // callable, which may refer to the test's locals.
    DestroyWindow(window_);
    call_ = nullptr;
  }
  bool Post() const { return window_ != nullptr && PostMessageA(window_, WM_APP + 7, 0, 0); }

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_APP + 7 && call_) {
      // Running a copy keeps the callable alive even if call_ is replaced or cleared while it
      // runs.
      auto call = call_;
      call();
      return 0;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
  }
  // Static because Proc has no object at hand, so one HostCall may exist at a time.
  static inline std::function<void()> call_;
  HWND window_ = nullptr;
};

TEST_F(Lifecycle, RunAnswersTheWindowLeftWhenItReturns) {
  for (const bool nestedRun : {false, true}) {
    SCOPED_TRACE(nestedRun ? "release, then a nested run, in the first show's pump"
                           : "release in the first show's pump");
    HWND nested = nullptr;
    HostCall call([&] {
      Plugin().Release();
      if (nestedRun) nested = Run();
    });
    // Posted before Run, so Run's own pump delivers it: the window is released while Run is still
    // showing it. Run must then answer null, or the window of the nested Run.
    ASSERT_TRUE(call.Post());
    const HWND answer = Run();
    PumpMessages(100);  // the released window goes
    if (!nestedRun) {
      EXPECT_EQ(answer, nullptr);
      continue;
    }
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(answer, nested);
    EXPECT_TRUE(IsWindow(answer) && IsWindowVisible(answer));
    EXPECT_EQ(Run(), answer);
    EXPECT_EQ(Add(kNewQso), 2) << "the window left is not the one the entry points reach";
    Plugin().Release();
    EXPECT_TRUE(PumpUntilDestroyed(answer));
  }
}

TEST_F(Lifecycle, CloseHidesAndNextRunStartsFresh) {
  const HWND first = Run();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Add(kNewQso), 2);
  SendMessageA(first, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(first) && IsWindowVisible(first));

  const HWND second = Run();
  ASSERT_NE(second, nullptr);
  PumpMessages(200);
  EXPECT_TRUE(IsWindow(second) && IsWindowVisible(second)) << "the closed window's release reached the new one";
  EXPECT_EQ(Add(kNewQso), 2) << "the new window's register is not empty";
}

// Closing through the system menu sends SC_CLOSE and must keep the window and its register, unlike
// the WM_CLOSE of the test above: the repeated Add answers -1, not 2.
TEST_F(Lifecycle, SystemMenuCloseMinimizes) {
  const HWND window = Run();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(Add(kNewQso), 2);
  SendMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  PumpMessages(100);
  EXPECT_TRUE(IsWindow(window));
  EXPECT_TRUE(IsIconic(window));
  EXPECT_EQ(Add(kNewQso), -1) << "the register was lost";
  EXPECT_EQ(Run(), window);
}

// A first re-score that fails tells the operator in a message box and returns.
class RunError : public PluginTest {
 protected:
  bool ExpectNoDialogs() const override { return false; }
};

TEST_F(RunError, FailedRescoreShowsOneMessageBox) {
  struct Case {
    const char* name;
    bool connection;
    std::string table;
  };
  for (const Case& c : {Case{"no connection", false, "Log"}, Case{"missing table", true, "NoSuchTable"}}) {
    SCOPED_TRACE(c.name);
    // Seen() accumulates over the cases, so the count is compared with the one before this case.
    const size_t before = dialogs_.Seen().size();
    record_ = MakeRecord(c.connection ? db_->Handle() : nullptr, c.table);
    const HWND h = Run();
    Plugin().Release();
    // Null and a window both pass as Run's answer; a window must be gone before the next case
    // starts.
    if (h != nullptr) {
      EXPECT_TRUE(PumpUntilDestroyed(h));
    }
    const auto seen = dialogs_.Seen();
    ASSERT_EQ(seen.size(), before + 1);
    EXPECT_NE(seen.back().text, "");
  }
}

}  // namespace
}  // namespace vdx::wintest
