// Runs the suite. --dll=PATH (Unix or Windows path) names the plug-in to load; without it the
// plug-in is the VondrelDXContest.dll in this executable's folder.
//
// The virtual display has no window manager. Wine hands top-level windows to the window manager
// by default and then waits two seconds for it on every hide or destroy; this executable asks Wine
// (through its per-application settings, read when the display driver starts) to manage its
// windows itself, as Windows does.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "plugin_library.h"
#include "wine_paths.h"

namespace vdxtest {
std::string& PluginPath() {
  static std::string path = ExecutableFolder() + "VondrelDXContest.dll";
  return path;
}

namespace {
void UseUnmanagedWindows() {
  char exe[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, exe, sizeof exe);
  const char* name = exe;
  for (const char* p = exe; *p != 0; ++p)
    if (*p == '\\' || *p == '/') name = p + 1;
  const std::string key = std::string("Software\\Wine\\AppDefaults\\") + name + "\\X11 Driver";
  HKEY h = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &h, nullptr) != ERROR_SUCCESS)
    return;
  RegSetValueExA(h, "Managed", 0, REG_SZ, reinterpret_cast<const BYTE*>("N"), 2);
  RegCloseKey(h);
}
}  // namespace
}  // namespace vdxtest

int main(int argc, char** argv) {
  vdxtest::UseUnmanagedWindows();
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
