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

namespace vdxtest {
std::string& PluginPath() {
  static std::string path = ExecutableFolder() + "VondrelDXContest.dll";
  return path;
}

namespace {

std::string HostKey() { return "Software\\" + ExecutableBaseName(); }

std::string ReadValue(const char* section, const char* name) {
  char buf[256] = {};
  DWORD size = sizeof buf - 1;
  const std::string key = HostKey() + "\\" + section;
  if (RegGetValueA(HKEY_CURRENT_USER, key.c_str(), name, RRF_RT_REG_SZ, nullptr, buf, &size) != ERROR_SUCCESS)
    return "(none)";
  return buf;
}

struct FindText {
  const char* text;
  HWND found;
};

BOOL CALLBACK MatchText(HWND h, LPARAM p) {
  auto* find = reinterpret_cast<FindText*>(p);
  if (WindowText(h) != find->text) return TRUE;
  find->found = h;
  return FALSE;
}

HWND ChildWithText(HWND parent, const char* text) {
  FindText f{text, nullptr};
  EnumChildWindows(parent, MatchText, reinterpret_cast<LPARAM>(&f));
  return f.found;
}

// A top-level window of this thread (other test processes share the desktop).
HWND OwnWindowWithText(const char* text) {
  FindText f{text, nullptr};
  EnumThreadWindows(GetCurrentThreadId(), MatchText, reinterpret_cast<LPARAM>(&f));
  return f.found;
}

void Click(HWND h) {
  SendMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessageA(h, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
}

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
    Click(ChildWithText(main, "UR Oblast"));
    const HWND list = OwnWindowWithText("UR Oblast");
    ASSERT_NE(list, nullptr);
    SetWindowPos(list, nullptr, 133, 344, 400, 200, SWP_NOZORDER | SWP_NOACTIVATE);
    const HWND band24 = ChildWithText(list, "24");
    ASSERT_NE(band24, nullptr);
    Click(band24);
  }
  // Ends the process the way a host that never unloads the DLL does: no window is destroyed.
  [[noreturn]] static void EndProcess() {
    std::fflush(stdout);
    ExitProcess(testing::Test::HasFailure() ? 1 : 0);
  }
  // The second process: the stored values, then both windows where the first process left them.
  void ExpectRestored() {
    EXPECT_EQ(ReadValue("TfmMainForm", "CurrentBand"), "8");
    const HWND main = Run();
    ASSERT_NE(main, nullptr);
    const RECT m = WindowRect(main);
    EXPECT_EQ(m.left, 111);
    EXPECT_EQ(m.top, 122);
    Click(ChildWithText(main, "UR Oblast"));
    const HWND list = OwnWindowWithText("UR Oblast");
    ASSERT_NE(list, nullptr);
    const RECT l = WindowRect(list);
    EXPECT_EQ(l.left, 133);
    EXPECT_EQ(l.top, 344);
    EXPECT_EQ(l.right - l.left, 400);
    EXPECT_EQ(l.bottom - l.top, 200);
    EXPECT_EQ(ReadValue("TfmMainForm", "CurrentBand"), "8");  // the window opened on the stored band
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
}  // namespace vdxtest

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--dll=", 6) == 0) {
      vdxtest::PluginPath() = vdxtest::ToWindowsPath(argv[i] + 6);
    } else {
      std::fprintf(stderr, "unknown argument: %s\n", argv[i]);
      return 2;
    }
  }
  return RUN_ALL_TESTS();
}
