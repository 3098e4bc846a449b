#include "claimed_score.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "logs/log_format.h"
#include "robot_test_support.h"
#include "../unit/tool_run.h"

namespace vdx::robot {
namespace {

// vondrel-score --json's "score" for the file.
long long ScorerScore(const std::filesystem::path& file) {
  const std::string command =
      vdx::test::ShellQuote(VDX_SCORE_BIN) + " --json " + vdx::test::ShellQuote(file.string()) + " 2>/dev/null";
  std::FILE* p = popen(command.c_str(), "r");
  std::string out;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
  pclose(p);
  const size_t at = out.find("\"score\": ");
  return at == std::string::npos ? -1 : std::stoll(out.substr(at + 9));
}

TEST(RobotClaimedScore, IsWhatVondrelScoreGivesForTheSameBytes) {
  const std::filesystem::path source = VDX_SOURCE_DIR;
  std::vector<std::filesystem::path> files = {source / "examples/sample-log.adi", source / "tests/data/wsjtx-like.adi"};
  int taken = 0;
  for (const auto& e : std::filesystem::directory_iterator(source / "examples/contest/logs"))
    if (taken++ < 8) files.push_back(e.path());
  for (const std::filesystem::path& f : files) {
    SCOPED_TRACE(f.string());
    const std::string bytes = vdx::test::ReadWhole(f);
    const std::optional<logs::LogRead> read = logs::ReadLog(bytes, logs::DetectLogFormat(bytes));
    ASSERT_TRUE(read);
    const long long expected = ScorerScore(f);
    ASSERT_GT(expected, 0);
    EXPECT_EQ(ClaimedScore(*read, test::Countries()), expected);
  }
}

}  // namespace
}  // namespace vdx::robot
