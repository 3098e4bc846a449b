#include "scoring/points.h"

#include "base/text.h"

namespace vdx {

namespace {
// Texts upper-cased and trimmed of bytes 0..32 before they compare, without allocating.
// ":UR:" holds ":p:" exactly when p is "UR".
bool InPrefixList(std::string_view trimmed) { return EqualsIgnoringAsciiCase(trimmed, "UR"); }
}  // namespace

int QsoPoints(const StationPair& p) {
  const std::string_view ownPrefix = TrimView(p.OwnDxccPrefix);
  const std::string_view workedPrefix = TrimView(p.DxccPrefix);
  const bool ownUr = InPrefixList(ownPrefix);
  const bool workedUr = InPrefixList(workedPrefix);
  const bool sameContinent = EqualsIgnoringAsciiCase(p.OwnContinent, p.Continent);
  if (ownUr) {
    if (workedUr) return 1;
    return sameContinent ? 2 : 5;
  }
  if (workedUr) return 10;
  if (EqualsIgnoringAsciiCase(ownPrefix, workedPrefix)) return 1;
  return sameContinent ? 2 : 5;
}

}  // namespace vdx
