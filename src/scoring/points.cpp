#include "scoring/points.h"

#include "base/text.h"

namespace vdx {

namespace {
// Upper-cased and trimmed of bytes 0..32, compared without allocating.
std::string_view Trimmed(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= 32) ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32) --e;
  return s.substr(b, e - b);
}
char Up(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
bool SameUpper(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Up(a[i]) != Up(b[i])) return false;
  return true;
}
// ":UR:" holds ":p:" exactly when p is "UR".
bool InPrefixList(std::string_view upperTrimmed) { return SameUpper(upperTrimmed, "UR"); }
}  // namespace

int QsoPoints(const StationPair& p) {
  const std::string_view ownPrefix = Trimmed(p.OwnDxccPrefix);
  const std::string_view workedPrefix = Trimmed(p.DxccPrefix);
  const bool ownUr = InPrefixList(ownPrefix);
  const bool workedUr = InPrefixList(workedPrefix);
  const bool sameContinent = SameUpper(p.OwnContinent, p.Continent);
  if (ownUr) {
    if (workedUr) return 1;
    return sameContinent ? 2 : 5;
  }
  if (workedUr) return 10;
  if (SameUpper(ownPrefix, workedPrefix)) return 1;
  return sameContinent ? 2 : 5;
}

}  // namespace vdx
