// _GrabNumber answers the domestic-list value for the record's main prefix. The list is
// <folder of the host executable>\Plugins\Vondrel.DOM, read when the window is built; each case
// runs from a link of the test executable in a folder of its own (see CMakeLists.txt).
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "plugin_fixture.h"
#include "support/wine_paths.h"

namespace vdx::wintest {
namespace {

std::string LongValue() {
  std::string s;
  while (s.size() < 300) s += "0123456789";
  return s;
}

std::string ListText() {
  return "EM0=UR09 Ivano-Frankivska\r\n"
         "UR5=UR16 Kyivska\r\n"
         "UR5=UR99 Shadowed\r\n"
         "UT1=" +
         LongValue() +
         "\r\n"
         "US6=\r\n";
}

bool WriteList(const std::string& folder) {
  CreateDirectoryA(folder.c_str(), nullptr);
  return WriteWholeFile(folder + "Vondrel.DOM", ListText());
}

ShortString Filled() {
  ShortString s;
  std::memset(&s, 0xEE, sizeof s);
  return s;
}

bool Untouched(const ShortString& s) {
  const ShortString f = Filled();
  return std::memcmp(&s, &f, sizeof s) == 0;
}

class GrabNumber : public PluginTest {
 protected:
  ShortString Grab(const std::string& mainPrefix) {
    Put(record_.MainPrefix, mainPrefix);
    ShortString answer = Filled();
    Plugin().GrabNumber(&record_, &answer);
    return answer;
  }
};

TEST_F(GrabNumber, AnswersTheListValueOfTheMainPrefix) {
  ASSERT_TRUE(WriteList(ExecutableFolder() + "Plugins\\"));
  struct Case {
    std::string mainPrefix, value;
  };
  const std::vector<Case> cases = {
      {"EM0", "UR09 Ivano-Frankivska"},
      {"em0", "UR09 Ivano-Frankivska"},
      {"UR5", "UR16 Kyivska"},
      {"UT1", LongValue().substr(0, 255)},
      {"US6", ""},
      {"ZZ9", ""},
  };
  ASSERT_NE(Run(), nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mainPrefix);
    EXPECT_EQ(Str(Grab(c.mainPrefix)), c.value);
  }
}

TEST_F(GrabNumber, LeavesTheAnswerAloneWithoutWindow) {
  ASSERT_TRUE(WriteList(ExecutableFolder() + "Plugins\\"));
  EXPECT_TRUE(Untouched(Grab("EM0"))) << "before _Run";
  const HWND window = Run();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(Str(Grab("EM0")), "UR09 Ivano-Frankivska");
  Plugin().Release();
  EXPECT_TRUE(Untouched(Grab("EM0"))) << "after _Release";
  EXPECT_TRUE(PumpUntilDestroyed(window));
  EXPECT_TRUE(Untouched(Grab("EM0"))) << "after the window is gone";
}

// The DLL in another folder than the executable (a copy in a subfolder of the executable's): a
// list beside the DLL, or in a Plugins folder beside it, is not the host's list.
class GrabNumberApart : public GrabNumber {
 protected:
  static void SetUpTestSuite() {
    const std::string folder = ExecutableFolder() + "apart\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string copy = folder + "VondrelDXContest.dll";
    if (CopyFileA(PluginPath().c_str(), copy.c_str(), FALSE)) PluginPath() = copy;
    GrabNumber::SetUpTestSuite();
  }
};

TEST_F(GrabNumberApart, ListBesideTheDllIsNotRead) {
  const std::string dllFolder = PluginPath().substr(0, PluginPath().find_last_of("\\/") + 1);
  ASSERT_NE(CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, dllFolder.c_str(), -1, ExecutableFolder().c_str(), -1),
            CSTR_EQUAL)
      << "the DLL must lie in another folder than the executable";
  ASSERT_TRUE(WriteList(dllFolder));
  ASSERT_TRUE(WriteList(dllFolder + "Plugins\\"));
  DeleteFileA((ExecutableFolder() + "Plugins\\Vondrel.DOM").c_str());
  ASSERT_NE(Run(), nullptr);
  EXPECT_EQ(Str(Grab("EM0")), "");
}

}  // namespace
}  // namespace vdx::wintest
