#include <gtest/gtest.h>

#include <ostream>

#include "scoring/contest_rules.h"

namespace vdx {
namespace {

struct PointsCase {
  const char* ownPrefix;
  const char* ownContinent;
  const char* prefix;
  const char* continent;
  int points;
};

std::ostream& operator<<(std::ostream& os, const PointsCase& c) {
  return os << "own '" << c.ownPrefix << "' " << c.ownContinent << ", worked '" << c.prefix << "' " << c.continent;
}

class PointsRules : public ::testing::TestWithParam<PointsCase> {};

TEST_P(PointsRules, GiveThePointsOfTheTable) {
  const PointsCase& c = GetParam();
  EXPECT_EQ(VondrelDx().Points(VondrelDx(), {c.ownPrefix, c.ownContinent, c.prefix, c.continent}), c.points)
      << "own '" << c.ownPrefix << "'/'" << c.ownContinent << "' worked '" << c.prefix << "'/'" << c.continent << "'";
}

INSTANTIATE_TEST_SUITE_P(
    Table, PointsRules,
    ::testing::Values(
        // Own station UR.
        PointsCase{"UR", "EU", "UR", "EU", 1}, PointsCase{"UR", "EU", "UR", "AS", 1},  // continents play no part
        PointsCase{"UR", "EU", "DL", "EU", 2}, PointsCase{"UR", "EU", "W", "NA", 5},
        PointsCase{"ur", "EU", "DL", "EU", 2}, PointsCase{"  UR \t", "EU", "DL", "EU", 2},  // case and blanks
        PointsCase{"UR", "EU", " ur ", "AS", 1}, PointsCase{"UR", "EU", "URA", "EU", 2},    // only UR itself is UR
        PointsCase{"UR", "EU", "UR:", "AS", 5},  // a colon does not sneak through the list
        PointsCase{"UR", "EU", "", "EU", 2},     // an empty prefix is not UR
        PointsCase{"UR", "eu", "DL", "EU", 2},   // continents compare upper-cased
        PointsCase{"UR", "EU", "DL", "EU ", 5},  // but not trimmed
        // Own station outside UR.
        PointsCase{"DL", "EU", "UR", "EU", 10}, PointsCase{"DL", "EU", "UR", "AS", 10},
        PointsCase{"DL", "EU", "DL", "AS", 1},                                      // same prefix wins over continents
        PointsCase{"DL", "EU", " dl", "EU", 1}, PointsCase{"", "EU", "", "AS", 1},  // both prefixes empty: same prefix
        PointsCase{"DL", "EU", "F", "EU", 2}, PointsCase{"DL", "EU", "F", "eu", 2},
        PointsCase{"DL", "EU", "JA", "AS", 5}, PointsCase{"DL", "EU", "F", "EU ", 5}, PointsCase{"", "", "", "", 1}));

}  // namespace
}  // namespace vdx
