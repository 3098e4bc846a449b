// The host may unload the plug-in at any time. Nothing of the DLL may be left for the message
// loop to reach afterwards: no queued release for a window procedure that is gone, no window, no
// window class pointing into the unloaded code. A fault kills the process, so each scenario runs
// in a process of its own (one ctest test per scenario).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "support/dialog_watcher.h"
#include "support/heap_usage.h"
#include "log_database.h"
#include "plugin_library.h"

namespace vdx::wintest {
namespace {

struct UnloadContext {
  PluginLibrary* plugin;
  bool unloaded;
};
DWORD WINAPI UnloadOnThread(LPVOID p) {
  auto* c = static_cast<UnloadContext*>(p);
  c->unloaded = c->plugin->Unload();
  return 0;
}

class Unload : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(plugin_.Loaded()) << PluginPath();
    ASSERT_TRUE(db_.Connected()) << db_.Error();
    ASSERT_TRUE(db_.CreateLog("Log", {{"UR5AAA", "14", "CW", "UR", "EU"}})) << db_.Error();
  }
  void TearDown() override { EXPECT_TRUE(dialogs_.Seen().empty()); }

  HWND Run(PluginLibrary& p) { return AsHwnd(p.Run(0, &record_)); }
  static std::string ClassOf(HWND h) {
    char buf[256] = {};
    GetClassNameA(h, buf, sizeof buf);
    return buf;
  }

  PluginLibrary plugin_;
  LogDatabase db_{
      LogDatabase::PathFor(std::string("Unload.") + testing::UnitTest::GetInstance()->current_test_info()->name())};
  TContestData record_ = MakeRecord(db_.Handle(), "Log");
  vdx::support::DialogWatcher dialogs_;
};

TEST_F(Unload, ReleaseThenFreeBeforeMessagesArePumped) {
  const HWND window = Run(plugin_);
  ASSERT_TRUE(IsWindow(window));
  plugin_.Release();
  ASSERT_TRUE(plugin_.Unload());
  PumpMessages(300);
  EXPECT_FALSE(IsWindow(window));
}

TEST_F(Unload, FreeWithWindowAlive) {
  const HWND window = Run(plugin_);
  ASSERT_TRUE(IsWindow(window));
  const std::string windowClass = ClassOf(window);
  const HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window, GWLP_HINSTANCE));
  ASSERT_TRUE(plugin_.Unload());
  EXPECT_FALSE(IsWindow(window));
  PumpMessages(300);
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  EXPECT_FALSE(GetClassInfoExA(instance, windowClass.c_str(), &wc)) << "class " << windowClass << " still registered";
}

TEST_F(Unload, FreeFromAnotherThreadWithWindowAlive) {
  const HWND window = Run(plugin_);
  ASSERT_TRUE(IsWindow(window));
  SendMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);  // minimized, messages of its own pending
  UnloadContext ctx{&plugin_, false};
  HANDLE t = CreateThread(nullptr, 0, UnloadOnThread, &ctx, 0, nullptr);
  ASSERT_NE(t, nullptr);
  // The UI thread keeps pumping while the other thread unloads.
  while (WaitForSingleObject(t, 10) == WAIT_TIMEOUT) PumpMessages(10);
  CloseHandle(t);
  EXPECT_TRUE(ctx.unloaded);
  PumpMessages(300);  // whatever is left of the window must not reach the unloaded code
  EXPECT_FALSE(IsWindow(window));
}

TEST_F(Unload, ReloadGivesAWorkingPlugin) {
  const HWND window = Run(plugin_);
  ASSERT_TRUE(IsWindow(window));
  SetQso(record_, {"DL1ZZZ", "14", "CW", "DL", "EU"});
  EXPECT_EQ(plugin_.AddQSO(&record_), 2);
  ASSERT_TRUE(plugin_.Unload());
  PumpMessages(100);

  PluginLibrary again;
  ASSERT_TRUE(again.Loaded());
  EXPECT_EQ(again.GetScore(&record_), 0) << "state survived the unload";
  const HWND second = Run(again);
  ASSERT_TRUE(IsWindow(second));
  EXPECT_EQ(again.AddQSO(&record_), 2);
  again.Release();
  EXPECT_TRUE(PumpUntilDestroyed(second));
}

// A host that loads the plug-in for each use and frees it after: each cycle opens the window,
// logs a QSO, releases the window and frees the DLL. Whatever a load leaves behind adds up.
TEST_F(Unload, RepeatedLoadsKeepNoMemory) {
  ASSERT_TRUE(plugin_.Unload());
  auto cycle = [&] {
    PluginLibrary p;
    ASSERT_TRUE(p.Loaded());
    const HWND window = Run(p);
    ASSERT_TRUE(IsWindow(window));
    SetQso(record_, {"DL1ZZZ", "14", "CW", "DL", "EU"});
    EXPECT_EQ(p.AddQSO(&record_), 2);
    p.Release();
    EXPECT_TRUE(PumpUntilDestroyed(window));
    ASSERT_TRUE(p.Unload());
    PumpMessages(5);
  };
  // The first loads fill what the process keeps once (the driver's, the system's caches).
  for (int i = 0; i < 10; ++i) cycle();
  const long long before = vdx::support::HeapBytesInUse();
  constexpr int kCycles = 40;
  for (int i = 0; i < kCycles; ++i) cycle();
  const long long perCycle = (vdx::support::HeapBytesInUse() - before) / kCycles;
  EXPECT_LT(perCycle, 1024) << perCycle << " bytes kept per load and unload";
}

}  // namespace
}  // namespace vdx::wintest
