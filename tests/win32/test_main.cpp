// Runs the suite. --dll=PATH (Unix or Windows path) names the plug-in to load; without it the
// plug-in is the VondrelDXContest.dll in this executable's folder.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "plugin_library.h"
#include "wine_paths.h"

namespace vdxtest {
std::string& PluginPath() {
  static std::string path = ExecutableFolder() + "VondrelDXContest.dll";
  return path;
}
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
