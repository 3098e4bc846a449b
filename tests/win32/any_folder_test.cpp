// A host in a folder whose name the ANSI code page cannot hold (C:\Prögram on code page 1251,
// C:\Программа on 1252, a Greek name on both): the plug-in still finds Plugins\Vondrel.DOM beside
// the host's executable. The case runs from such folders under each code page (CMakeLists.txt);
// VDX_EXPECTED_ACP names the code page of the run.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "plugin_fixture.h"
#include "window_helpers.h"

namespace vdx::wintest {
namespace {

using vdx::support::Utf16;

// The list's bytes go to the host as they stand: a cp1251 value ("Київська") stays those bytes
// whatever the code page.
const std::string kKyivska = "UR16 \xCA\xE8\xBF\xE2\xF1\xFC\xEA\xE0";
const std::string kList = "EM0=UR09 Ivano-Frankivska\r\nUR5=" + kKyivska + "\r\nUT1=UR05 Lvivska\r\n";

bool FitsTheCodePage(const std::wstring& text) {
  BOOL lost = FALSE;
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.c_str(), -1, nullptr, 0, nullptr, &lost);
  return !lost;
}

BOOL CALLBACK FindListView(HWND h, LPARAM p) {
  char cls[64] = {};
  GetClassNameA(h, cls, sizeof cls);
  if (std::string(cls) != WC_LISTVIEWA) return TRUE;
  *reinterpret_cast<HWND*>(p) = h;
  return FALSE;
}

std::vector<std::string> ListViewTexts(HWND lv) {
  std::vector<std::string> texts;
  const int n = ListView_GetItemCount(lv);
  for (int i = 0; i < n; ++i) {
    char text[64] = {};
    ListView_GetItemText(lv, i, 0, text, sizeof text);
    texts.emplace_back(text);
  }
  return texts;
}

class ListInAnyFolder : public PluginTest {};

TEST_F(ListInAnyFolder, GrabNumberAndTheOblastWindowReadTheHostsList) {
  const char* page = std::getenv("VDX_EXPECTED_ACP");
  ASSERT_NE(page, nullptr) << "VDX_EXPECTED_ACP is not set";
  ASSERT_EQ(GetACP(), std::strtoul(page, nullptr, 10)) << "the case runs under the wrong locale";
  const std::string folder = ExecutableFolder();
  ASSERT_FALSE(FitsTheCodePage(Utf16(folder))) << folder << ": the code page holds this name, the case proves nothing";
  CreateDirectoryW(Utf16(folder + "Plugins").c_str(), nullptr);
  ASSERT_TRUE(WriteWholeFile(folder + "Plugins\\Vondrel.DOM", kList));

  const HWND window = Run();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(dialogs_.Seen().size(), 0u);
  Put(record_.MainPrefix, "UR5");
  ShortString answer{};
  Plugin().GrabNumber(&record_, &answer);
  EXPECT_EQ(Str(answer), kKyivska);

  ClickWindow(ChildWithText(window, "UR Oblast"));
  PumpMessages(100);
  const HWND oblasts = OwnWindowWithText("UR Oblast");
  ASSERT_NE(oblasts, nullptr) << "no oblast window";
  HWND lv = nullptr;
  EnumChildWindows(oblasts, FindListView, reinterpret_cast<LPARAM>(&lv));
  ASSERT_NE(lv, nullptr) << "no list in the oblast window";
  EXPECT_EQ(ListViewTexts(lv), (std::vector<std::string>{"UR05", "UR09", "UR16"}))
      << "the oblast window lists the codes sorted";
}

}  // namespace
}  // namespace vdx::wintest
