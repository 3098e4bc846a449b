// A host that loads and unloads the plug-in's shared library again and again: every unload gives
// back all that the library took, its windows and its module-wide state included.
#include <gtest/gtest.h>

#include <string>

#include "plugin_fixture.h"
#include "silent_child.h"

namespace vdx::test {
namespace {

TEST(LibraryUnload, RepeatedLoadsWithWindowsOpenLoseNoMemory) {
  TempDir dir;
  {
    sqlitetest::SqliteDb log(dir.File("log.db"),
                             sqlitetest::LogTableSql() +
                                 sqlitetest::InsertSql("Log", "('DL1ZZZ','14','CW','599 001','DL','DL1','EU','14')"));
  }
  ExpectSilentChild({VDX_RELOAD_CHILD, dir.File("log.db"), VDX_NATIVE_LIBRARY, "4"}, "ASAN_OPTIONS=detect_leaks=1 ");
}

}  // namespace
}  // namespace vdx::test
