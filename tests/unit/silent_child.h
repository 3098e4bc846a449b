#pragma once
// Runs a child host process and expects it to end well with nothing on stderr: under the
// sanitizers, any report they print there fails the test.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace vdx::test {

inline std::string ShellQuoted(const std::string& s) { return "'" + s + "'"; }

// command: the child with its arguments, already quoted; its stderr goes to errFile.
inline void ExpectSilentChild(const std::string& command, const std::string& errFile) {
  const std::string cmd = command + " 2>" + ShellQuoted(errFile);
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status)) << cmd;
  EXPECT_EQ(WEXITSTATUS(status), 0) << cmd;
  std::ifstream in(errFile);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "") << cmd;
}

}  // namespace vdx::test
