// The life of the statistics window as the entry points see it.
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "plugin_fixture.h"
#include "ui/dom_list_form.h"

namespace vdx::test {
namespace {

// The statistics window is driven through the host's entry points, and each test checks which
// window fmMainForm names and what the calls answer. Run builds and shows a window or brings back
// the existing one. Release clears fmMainForm at once but leaves the destruction to the message
// loop, so tests call Application.ProcessMessages before expecting the object to be gone. Most
// tests use Open from the fixture; those that expect Run to fail or to be interrupted call it
// directly.
class Lifecycle : public PluginTest {};

TEST_F(Lifecycle, GetInfoNeedsNoWindow) {
  TPluginInfo info{};
  GetInfo(&info);
  EXPECT_EQ(info.PluginName.Get(), "Vondrel DX Contest");
  EXPECT_EQ(fmMainForm, nullptr);
}

TEST_F(Lifecycle, SecondRunBringsTheSameWindowAndCopiesNothing) {
  data.CaptionPrefix.Set("Host");
  TfmMainForm& form = Open();
  const auto handle = form.WindowHandle();
  EXPECT_EQ(form.Caption(), "Host in Vondrel DX Contest");
  EXPECT_TRUE(form.Visible());
  // Every field changed in this second record would leave a trace if Run took it over: the
  // caption, the query's connection or the callsign. The false connection value must never reach
  // the query.
  TContestData second = data;
  second.CaptionPrefix.Set("Other");
  second.Connection = reinterpret_cast<void*>(0x1234);
  second.CallSign.Set("SECOND");
  // The module copy is marked by hand, so a fresh copy of the host's record would replace FIRST
  // with SECOND.
  vdx::ModuleCopy.CallSign.Set("FIRST");
  EXPECT_EQ(::Run(0, &second), handle);
  EXPECT_EQ(fmMainForm, &form);
  EXPECT_EQ(form.Caption(), "Host in Vondrel DX Contest");
  EXPECT_EQ(form.LogQuery.Connection(), db->Handle());
  EXPECT_EQ(vdx::ModuleCopy.CallSign.Get(), "FIRST");
}

TEST_F(Lifecycle, EmptyCaptionPrefixLeavesALeadingBlank) { EXPECT_EQ(Open().Caption(), " in Vondrel DX Contest"); }

TEST_F(Lifecycle, ReleaseIsDeferredAndForgetsTheWindowAtOnce) {
  TfmMainForm& form = Open();
  Release();
  EXPECT_EQ(fmMainForm, nullptr);
  EXPECT_TRUE(Application.IsLiveForm(&form));  // destroyed when the loop delivers the request
  // The form object still exists here, but the entry points go by fmMainForm and answer 0.
  EXPECT_EQ(Add({"DL1AA", "14", "CW", "DL", "EU", ""}), 0);
  EXPECT_EQ(Score({"DL1AA", "14", "CW", "DL", "EU", ""}), 0);
  Release();  // twice behaves as once
  Application.ProcessMessages();
  EXPECT_FALSE(Application.IsLiveForm(&form));
  Release();  // no window: nothing
  Application.ProcessMessages();
}

TEST_F(Lifecycle, ReleaseThenRunBuildsAFreshWindow) {
  Open();
  const Qso q{"DL1AA", "14", "CW", "DL", "EU", ""};
  // A new contact answers 2 and its repeat -1. The same contact thus tells whether a window's
  // register is empty, as it must be in the second window.
  EXPECT_EQ(Add(q), 2);
  EXPECT_EQ(Add(q), -1);
  Release();
  data.CaptionPrefix.Set("Again");
  TfmMainForm& second = Open();  // the first one still waits for its release request
  EXPECT_EQ(second.Caption(), "Again in Vondrel DX Contest");
  EXPECT_EQ(second.FQsoList().Count(), 0);
  EXPECT_EQ(Add(q), 2);
  // The first window is destroyed only now. Its end must not clear fmMainForm, which already names
  // the second window, nor touch that one's register: the repeat still answers -1.
  Application.ProcessMessages();
  EXPECT_EQ(fmMainForm, &second);
  EXPECT_EQ(Add(q), -1);
}

TEST_F(Lifecycle, CloseRequestHidesReleasesAndTheNextRunBuildsAnother) {
  TfmMainForm& form = Open();
  // Closing takes the same path as Release: the window is hidden and forgotten at once, and
  // destroyed by the loop.
  form.Close();
  EXPECT_FALSE(form.Visible());
  EXPECT_EQ(fmMainForm, nullptr);
  Application.ProcessMessages();
  EXPECT_FALSE(Application.IsLiveForm(&form));
  Open();
  EXPECT_NE(fmMainForm, nullptr);
}

TEST_F(Lifecycle, SystemCloseCommandMinimizesAndKeepsTheCounts) {
  TfmMainForm& form = Open();
  Add({"DL1AA", "14", "CW", "DL", "EU", ""});
  // 0xF060 is SC_CLOSE. The answer true means the form handled it itself, by minimizing; false
  // leaves the command to the default handling.
  EXPECT_TRUE(form.SysCommand(0xF060));
  EXPECT_EQ(form.WindowState(), TWindowState::Minimized);
  EXPECT_TRUE(form.Visible());
  EXPECT_EQ(fmMainForm, &form);
  EXPECT_FALSE(form.SysCommand(0xF020));  // SC_MINIMIZE goes to the default handling
  EXPECT_EQ(Add({"DL2AA", "14", "CW", "DL", "EU", ""}), 2);
  // The count of 2 includes the contact added before minimizing, so the register was kept.
  EXPECT_EQ(form.StringGrid1.Cell(1, 4), "2");
}

TEST_F(Lifecycle, OblastWindowGoesWithItsStatisticsWindow) {
  TfmMainForm& form = Open();
  form.RzBitBtn2.Click();
  ASSERT_NE(fmDomList, nullptr);
  TfmDomList* list = fmDomList;
  form.RzBitBtn2.Click();  // a second click makes no second window
  EXPECT_EQ(fmDomList, list);
  Release();
  Application.ProcessMessages();
  // The oblast window is destroyed with its owner, and its pointer is cleared too; otherwise the
  // next click would find a dangling pointer instead of making a new window.
  EXPECT_EQ(fmDomList, nullptr);
  TfmMainForm& again = Open();
  again.RzBitBtn2.Click();
  ASSERT_NE(fmDomList, nullptr);
  EXPECT_TRUE(fmDomList->Visible());
}

TEST_F(Lifecycle, RunAnswersTheWindowTheEntryPointsReachWhenItReturns) {
  // The window must not exist yet, because the posted call has to run inside the first show.
  db = std::make_unique<LogDb>(dir.File("log.db"));
  data.Connection = db->Handle();
  // A host call handled by the first show's message pump.
  const struct {
    const char* what;
    bool nestedRun;
  } cases[] = {{"release", false}, {"release, then a nested run", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::uintptr_t nested = 0;
    // The call waits in the queue until Run pumps messages, so the window being shown is released
    // before Run returns. It captures by reference, which is sound because the loop delivers it
    // while this iteration's variables are alive.
    detail::PostToLoop([&] {
      Release();
      if (c.nestedRun) nested = ::Run(0, &data);
    });
    const std::uintptr_t answer = ::Run(0, &data);
    Application.ProcessMessages();  // the released window goes
    if (!c.nestedRun) {
      // With its window gone and no other built, Run must answer 0 and not the handle of a
      // released window.
      EXPECT_EQ(answer, 0u);
      EXPECT_EQ(fmMainForm, nullptr);
      continue;
    }
    ASSERT_NE(fmMainForm, nullptr);
    EXPECT_NE(answer, 0u);
    // The outer Run answers the window made by the nested one, since that is the window later
    // calls will reach.
    EXPECT_EQ(answer, nested);
    EXPECT_EQ(answer, fmMainForm->WindowHandle());
    EXPECT_EQ(::Run(0, &data), answer);  // still the one window
    Release();
    Application.ProcessMessages();
  }
}

TEST_F(Lifecycle, ShutdownDestroysWindowsWithAReleasePending) {
  TfmMainForm& form = Open();
  form.RzBitBtn2.Click();
  Release();
  // Shutdown destroys the windows without waiting for the loop, the oblast window included.
  Application.Shutdown();  // the module goes away with the request still queued
  EXPECT_FALSE(Application.IsLiveForm(&form));
  EXPECT_EQ(fmDomList, nullptr);
  Application.ProcessMessages();  // the request was dropped with the window
}

TEST_F(Lifecycle, ConstructionFailureLeavesNoWindowAndRunAnswersZero) {
  std::filesystem::create_directories(dir.Path() / "Plugins");
  // A list file that cannot be read as a file: construction fails, nothing escapes.
  std::filesystem::create_symlink("/proc/self/mem", dir.Path() / "Plugins" / "Vondrel.DOM");
  db = std::make_unique<LogDb>(dir.File("log.db"));
  data.Connection = db->Handle();
  EXPECT_EQ(::Run(0, &data), 0u);
  EXPECT_EQ(fmMainForm, nullptr);
  // This removes the link, not its target. The next Run succeeds, so the failed one left nothing
  // behind that blocks a retry.
  std::filesystem::remove(dir.Path() / "Plugins" / "Vondrel.DOM");
  EXPECT_NE(::Run(0, &data), 0u);
}

TEST_F(Lifecycle, ErrorInTheFirstShowIsShownAndTheWindowStays) {
  // Unlike an unreadable list, a missing connection does not stop construction: the error comes up
  // during the first show, after the window and its grid exist.
  data.Connection = nullptr;  // no usable connection
  const auto handle = ::Run(0, &data);
  EXPECT_NE(handle, 0u);
  ASSERT_NE(fmMainForm, nullptr);
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_NE(Errors()[0].find("connection"), std::string::npos) << Errors()[0];
  EXPECT_TRUE(fmMainForm->Visible());
  EXPECT_EQ(fmMainForm->StringGrid1.Cell(0, 7), "Total");
  // Recalculation stays available after the error.
  EXPECT_TRUE(fmMainForm->RecalcStatistic.Enabled);
}

TEST_F(Lifecycle, AHandleThatIsNoOdbcConnectionGivesAClearError) {
  int notAConnection = 0;
  // A page that is mapped but cannot be read, and one that is not mapped at all.
  const long page = sysconf(_SC_PAGESIZE);
  // Two pages are reserved without access and the second is then given back. This yields one
  // address that is mapped but unreadable and, right behind it, one that is not mapped.
  void* const guard = mmap(nullptr, static_cast<size_t>(page) * 2, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(guard, MAP_FAILED);
  void* const unmapped = static_cast<char*>(guard) + page;
  ASSERT_EQ(munmap(unmapped, static_cast<size_t>(page)), 0);
  const struct {
    void* handle;
    const char* what;
  } cases[] = {
      {&notAConnection, "memory of the host's that holds no handle"},
      {guard, "a page that cannot be read"},
      {unmapped, "a page that is not mapped"},
      {reinterpret_cast<void*>(0x1234), "a small number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Shown errors pile up across cases, and the check below expects exactly one.
    Application.ClearShownErrors();
    data.Connection = c.handle;
    EXPECT_NE(::Run(0, &data), 0u);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("not an ODBC connection"), std::string::npos) << Errors()[0];
    // Without the release the next Run would bring back this window and ignore the new handle.
    Release();
    Application.ProcessMessages();
  }
  // Only the first page is left to unmap.
  munmap(guard, static_cast<size_t>(page));
}

}  // namespace
}  // namespace vdx::test
