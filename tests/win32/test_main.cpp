// Runs the suite. --dll=PATH (Unix or Windows path) names the plug-in to load; without it the
// plug-in is the VondrelDXContest.dll in this executable's folder. The process starts as a host
// without stored settings: the plug-in's key for this executable's name is removed first.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "plugin_library.h"
#include "support/wine_paths.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (!vdx::wintest::TakeDllArgument(argc, argv)) return 2;
  RegDeleteTreeA(HKEY_CURRENT_USER, ("Software\\" + vdx::wintest::ExecutableBaseName()).c_str());
  return RUN_ALL_TESTS();
}
