#include "scoring/points.h"

#include "base/text.h"

namespace vdx {

// Texts upper-cased and trimmed of bytes 0..32 before they compare, without allocating. The
// home prefix list holds one prefix, so ":UR:" holds ":p:" exactly when p is the prefix itself.
int QsoPoints(const StationPair& p, std::string_view homePrefix) {
  const std::string_view ownPrefix = TrimView(p.OwnDxccPrefix);
  const std::string_view workedPrefix = TrimView(p.DxccPrefix);
  const bool ownHome = EqualsIgnoringAsciiCase(ownPrefix, homePrefix);
  const bool workedHome = EqualsIgnoringAsciiCase(workedPrefix, homePrefix);
  const bool sameContinent = EqualsIgnoringAsciiCase(p.OwnContinent, p.Continent);
  if (ownHome) {
    if (workedHome) return 1;
    return sameContinent ? 2 : 5;
  }
  if (workedHome) return 10;
  if (EqualsIgnoringAsciiCase(ownPrefix, workedPrefix)) return 1;
  return sameContinent ? 2 : 5;
}

}  // namespace vdx
