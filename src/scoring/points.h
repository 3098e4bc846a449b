#pragma once
// The contest's points rules: 1, 2, 5 or 10, never 0.
#include <string_view>

namespace vdx {

struct StationPair {
  std::string_view OwnDxccPrefix;
  std::string_view OwnContinent;
  std::string_view DxccPrefix;
  std::string_view Continent;
};

int QsoPoints(const StationPair& p);

}  // namespace vdx
