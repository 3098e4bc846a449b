#include "scoring/contest_rules.h"

#include "scoring/oblast_code.h"

namespace vdx {

namespace {

int VondrelPoints(const ContestRules& rules, const StationPair& p) { return QsoPoints(p, rules.HomePrefix); }

// P x (O + D), in 64 bits so that no log can wrap it.
std::int64_t PointsTimesMultipliers(const Totals& t) { return t.Points * (t.Oblasts + t.Dxcc); }

constexpr std::string_view kVondrelCabrilloNames[] = {"VONDREL-DX", "VONDREL-DX-CONTEST"};

}  // namespace

bool ContestRules::IsCabrilloName(std::string_view contest) const {
  Text id = UpperAscii(TrimView(contest));
  for (char& c : id)
    if (c == ' ' || c == '_') c = '-';
  for (const std::string_view n : CabrilloNames)
    if (id == n) return true;
  return false;
}

bool ContestRules::IsHome(std::string_view dxccPrefix) const {
  return EqualsIgnoringAsciiCase(TrimView(dxccPrefix), HomePrefix);
}

const ContestRules& VondrelDx() {
  static constexpr ContestRules kRules{
      .Name = "Vondrel DX Contest",
      .CabrilloNames = kVondrelCabrilloNames,
      .HomePrefix = "UR",
      .HomeContinent = "EU",
      .DomesticName = "UR Oblast",
      .DxccName = "DXCC",
      .Points = VondrelPoints,
      .DomesticCode = OblastCodeOfReport,
      .Score = PointsTimesMultipliers,
  };
  return kRules;
}

}  // namespace vdx
