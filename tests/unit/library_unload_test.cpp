// A host that loads and unloads the plug-in's shared library again and again: every unload gives
// back all that the library took, its windows and its module-wide state included.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "plugin_fixture.h"

namespace vdx::test {
namespace {

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

TEST(LibraryUnload, RepeatedLoadsWithWindowsOpenLoseNoMemory) {
  TempDir dir;
  {
    sqlitetest::SqliteDb log(dir.File("log.db"),
                             sqlitetest::LogTableSql() +
                                 sqlitetest::InsertSql("Log", "('DL1ZZZ','14','CW','599 001','DL','DL1','EU','14')"));
  }
  const std::string err = dir.File("reload.err");
  const std::string cmd = "ASAN_OPTIONS=detect_leaks=1 " + Quoted(VDX_RELOAD_CHILD) + " " +
                          Quoted(dir.File("log.db")) + " " + Quoted(VDX_NATIVE_LIBRARY) + " 4 2>" + Quoted(err);
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status)) << cmd;
  EXPECT_EQ(WEXITSTATUS(status), 0) << cmd;
  std::ifstream in(err);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "") << cmd;
}

}  // namespace
}  // namespace vdx::test
