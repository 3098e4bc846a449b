#include "scoring/points.h"

#include "platform/text.h"

namespace vdx {

namespace {
bool InPrefixList(const Text& prefix) { return Text(":UR:").find(":" + prefix + ":") != Text::npos; }
}  // namespace

bool IsUrStation(std::string_view dxccPrefix) { return InPrefixList(TrimControl(UpperAscii(dxccPrefix))); }

int QsoPoints(const StationPair& p) {
  const Text ownPrefix = TrimControl(UpperAscii(p.OwnDxccPrefix));
  const Text workedPrefix = TrimControl(UpperAscii(p.DxccPrefix));
  const Text ownContinent = UpperAscii(p.OwnContinent);
  const Text workedContinent = UpperAscii(p.Continent);
  const bool ownUr = InPrefixList(ownPrefix);
  const bool workedUr = InPrefixList(workedPrefix);
  if (ownUr) {
    if (workedUr) return 1;
    return ownContinent == workedContinent ? 2 : 5;
  }
  if (workedUr) return 10;
  if (ownPrefix == workedPrefix) return 1;
  return ownContinent == workedContinent ? 2 : 5;
}

}  // namespace vdx
