// A host process that ends with the statistics window and the oblast window still open, the
// plug-in's code linked in or loaded as a shared library: the windows go with the process, and
// nothing the sanitizers watch is touched after its destruction.
#include <gtest/gtest.h>

#include <string>

#include "plugin_fixture.h"
#include "silent_child.h"

namespace vdx::test {
namespace {

TEST(ProcessExit, WindowsStillOpenAtExitLeaveTheSanitizersSilent) {
  TempDir dir;
  {
    sqlitetest::SqliteDb log(dir.File("log.db"),
                             sqlitetest::LogTableSql() +
                                 sqlitetest::InsertSql("Log", "('DL1ZZZ','14','CW','599 001','DL','DL1','EU','14')"));
  }
  // A host path long enough that its text lives on the heap, where a read after its
  // destruction is seen.
  const std::string hostPath = dir.File("a-host-folder-with-a-long-name/logger.exe");
  const struct {
    const char* mode;
    std::string arg;
  } cases[] = {{"core", hostPath}, {"library", VDX_NATIVE_LIBRARY}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    ExpectSilentChild({VDX_EXIT_CHILD, c.mode, dir.File("log.db"), c.arg});
  }
}

}  // namespace
}  // namespace vdx::test
