#include "robot/qso_diff.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "robot_test_support.h"

namespace vdx::robot {
namespace {

using test::CabrilloLog;
using test::kHeader;

constexpr const char* kA = "QSO: 14025 CW 2026-03-21 1300 UT0ZZ 599 UR05 DL1ZZZ 599 001\n";
constexpr const char* kB = "QSO:  7012 CW 2026-03-21 1400 UT0ZZ 599 UR05 UR5ZZZ 599 UR07\n";
constexpr const char* kBChanged = "QSO:  7012 CW 2026-03-21 1400 UT0ZZ 599 UR05 UR5ZZZ 599 UR08\n";
constexpr const char* kC = "QSO: 21030 CW 2026-03-22 0100 UT0ZZ 599 UR05 K1ZZ 599 002\n";

struct Case {
  const char* Name;
  std::string Before, After;
  std::vector<std::pair<QsoChange::Kind, int>> Expected;  // kind, its line (the newer's, or the older's if removed)
};

TEST(RobotQsoDiff, AddedRemovedAndChangedLines) {
  const std::vector<Case> cases = {
      {"the same log", std::string(kA) + kB, std::string(kA) + kB, {}},
      {"blanks alone change nothing",
       std::string(kA) + kB,
       "QSO: 14025   CW 2026-03-21 1300 UT0ZZ 599 UR05 DL1ZZZ 599 001\n" + std::string(kB),
       {}},
      {"a line added at the end", std::string(kA) + kB, std::string(kA) + kB + kC, {{QsoChange::Added, 10}}},
      {"a line removed in the middle", std::string(kA) + kB + kC, std::string(kA) + kC, {{QsoChange::Removed, 9}}},
      {"an exchange corrected", std::string(kA) + kB, std::string(kA) + kBChanged, {{QsoChange::Changed, 9}}},
      {"a QSO moved to another time is removed and added",
       std::string(kA),
       "QSO: 14025 CW 2026-03-21 1301 UT0ZZ 599 UR05 DL1ZZZ 599 001\n",
       {{QsoChange::Removed, 8}, {QsoChange::Added, 8}}},
      {"a repeated QSO kept once", std::string(kA) + kA, std::string(kA), {{QsoChange::Removed, 9}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::vector<QsoChange> d = DiffQsoLines(CabrilloLog(kHeader, c.Before), CabrilloLog(kHeader, c.After));
    ASSERT_EQ(d.size(), c.Expected.size());
    for (size_t i = 0; i < d.size(); ++i) {
      EXPECT_EQ(d[i].What, c.Expected[i].first) << i;
      EXPECT_EQ(d[i].What == QsoChange::Removed ? d[i].OldLine : d[i].NewLine, c.Expected[i].second) << i;
      if (d[i].What == QsoChange::Changed) {
        EXPECT_NE(d[i].Old, d[i].New);
      }
    }
  }
}

}  // namespace
}  // namespace vdx::robot
