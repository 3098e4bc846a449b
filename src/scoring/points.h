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

// The home station's side decides first: a home station (DXCC prefix homePrefix) gets 1 for
// another home station and 2 or 5 for the world by continent; a guest gets 10 for a home
// station, 1 inside its own country and 2 or 5 by continent. The contest's rules record
// (contest_rules.h) gives the home prefix.
int QsoPoints(const StationPair& p, std::string_view homePrefix);

}  // namespace vdx
