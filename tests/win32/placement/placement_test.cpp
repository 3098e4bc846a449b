// A host that ends its process while the plug-in's windows still exist: the placement of both
// windows and the selected band must be in the registry all the same, and the next process
// restores them. The first case of each pair ends its process from inside the test (the
// plug-in's DLL is not unloaded, so nothing of it is destroyed); the second runs as the same
// executable, so it reads the same settings key.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "plugin_fixture.h"
#include "support/wine_paths.h"
#include "window_helpers.h"

namespace vdx::wintest {
namespace {

RECT WindowRect(HWND h) {
  RECT r{};
  GetWindowRect(h, &r);
  return r;
}

class StoredPlacement : public PluginTest {
 protected:
  // What the operator does in the first process, with no message pumped afterwards: drags the
  // statistics window (the system's move loop around the move), opens the oblast window, which
  // another program then places, and selects the 24 MHz band.
  void ArrangeWindows() {
    RegDeleteTreeA(HKEY_CURRENT_USER, HostKey().c_str());
    const HWND main = Run();
    ASSERT_NE(main, nullptr);
    SendMessageA(main, WM_ENTERSIZEMOVE, 0, 0);
    SetWindowPos(main, nullptr, 111, 122, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageA(main, WM_EXITSIZEMOVE, 0, 0);
    ClickWindow(ChildWithText(main, "UR Oblast"));
    const HWND list = OwnWindowWithText("UR Oblast");
    ASSERT_NE(list, nullptr);
    SetWindowPos(list, nullptr, 133, 344, 400, 200, SWP_NOZORDER | SWP_NOACTIVATE);
    const HWND band24 = ChildWithText(list, "24");
    ASSERT_NE(band24, nullptr);
    ClickWindow(band24);
  }
  // Ends the process the way a host that never unloads the DLL does: no window is destroyed.
  [[noreturn]] static void EndProcess() {
    std::fflush(stdout);
    ExitProcess(testing::Test::HasFailure() ? 1 : 0);
  }
  // The second process: the stored values, then both windows where the first process left them.
  void ExpectRestored() {
    EXPECT_EQ(StoredSetting("TfmMainForm", "CurrentBand"), "8");
    const HWND main = Run();
    ASSERT_NE(main, nullptr);
    const RECT m = WindowRect(main);
    EXPECT_EQ(m.left, 111);
    EXPECT_EQ(m.top, 122);
    ClickWindow(ChildWithText(main, "UR Oblast"));
    const HWND list = OwnWindowWithText("UR Oblast");
    ASSERT_NE(list, nullptr);
    const RECT l = WindowRect(list);
    EXPECT_EQ(l.left, 133);
    EXPECT_EQ(l.top, 344);
    EXPECT_EQ(l.right - l.left, 400);
    EXPECT_EQ(l.bottom - l.top, 200);
    EXPECT_EQ(StoredSetting("TfmMainForm", "CurrentBand"), "8");  // the window opened on the stored band
  }
};

TEST_F(StoredPlacement, ExitWithWindowAlive) {
  ArrangeWindows();
  EndProcess();
}

TEST_F(StoredPlacement, RestoreAfterExitWithWindowAlive) { ExpectRestored(); }

TEST_F(StoredPlacement, ExitRightAfterRelease) {
  ArrangeWindows();
  Plugin().Release();
  EndProcess();
}

TEST_F(StoredPlacement, RestoreAfterExitRightAfterRelease) { ExpectRestored(); }

}  // namespace
}  // namespace vdx::wintest

// No stored settings are removed here: the second case of each pair reads what the first stored.
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (!vdx::wintest::TakeDllArgument(argc, argv)) return 2;
  return RUN_ALL_TESTS();
}
