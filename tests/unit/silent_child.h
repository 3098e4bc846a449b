#pragma once
// Runs a child host process and expects it to end well with nothing on stderr: under the
// sanitizers, any report they print there fails the test.
#include <gtest/gtest.h>

#include <string>

#include "tool_run.h"

namespace vdx::test {

// argv: the child and its arguments; shell: words before it, as "ASAN_OPTIONS=detect_leaks=1 ".
inline void ExpectSilentChild(const Strings& argv, const std::string& shell = "") {
  const Outcome o = RunTool(argv, {.shell = shell});
  EXPECT_EQ(o.status, 0) << argv.front();
  EXPECT_EQ(o.err, "") << argv.front();
}

}  // namespace vdx::test
