#include "robot/cabrillo_tags.h"

#include <algorithm>
#include <array>
#include <vector>

namespace vdx::robot {
namespace {

using V = std::string_view;
constexpr std::array<V, 3> kOperator{"SINGLE-OP", "MULTI-OP", "CHECKLOG"};
// The contest's bands only: a log of another band is no entry of this contest.
constexpr std::array<V, 7> kBand{"ALL", "160M", "80M", "40M", "20M", "15M", "10M"};
constexpr std::array<V, 6> kMode{"CW", "SSB", "MIXED", "RTTY", "DIGI", "FM"};
constexpr std::array<V, 3> kPower{"HIGH", "LOW", "QRP"};
constexpr std::array<V, 2> kAssisted{"ASSISTED", "NON-ASSISTED"};
constexpr std::array<V, 11> kStation{"DISTRIBUTED",     "FIXED",      "MOBILE", "PORTABLE", "ROVER",   "ROVER-LIMITED",
                                     "ROVER-UNLIMITED", "EXPEDITION", "HQ",     "SCHOOL",   "EXPLORER"};
constexpr std::array<V, 5> kTransmitter{"ONE", "TWO", "LIMITED", "UNLIMITED", "SWL"};
constexpr std::array<V, 4> kTime{"6-HOURS", "8-HOURS", "12-HOURS", "24-HOURS"};
constexpr std::array<V, 6> kOverlay{"CLASSIC", "ROOKIE", "TB-WIRES", "YOUTH", "NOVICE-TECH", "OVER-50"};
constexpr std::array<V, 2> kVersion{"3.0", "2.0"};

const std::array<TagRule, 33> kTags{{
    {"START-OF-LOG", kVersion, true},
    {"END-OF-LOG", {}, true},
    {"CALLSIGN", {}, true},
    {"CONTEST", {}, true},
    {"CATEGORY-OPERATOR", kOperator, true},
    {"CATEGORY-BAND", kBand, true},
    {"CATEGORY-MODE", kMode, true},
    {"CATEGORY-POWER", kPower, false},
    {"CATEGORY-ASSISTED", kAssisted, false},
    {"CATEGORY-STATION", kStation, false},
    {"CATEGORY-TRANSMITTER", kTransmitter, false},
    {"CATEGORY-TIME", kTime, false},
    {"CATEGORY-OVERLAY", kOverlay, false},
    {"CATEGORY", {}, false},  // Cabrillo 2.0: operator, band, power and mode in one
    {"CERTIFICATE", {}, false},
    {"CLAIMED-SCORE", {}, false},
    {"CLUB", {}, false},
    {"CREATED-BY", {}, false},
    {"EMAIL", {}, false},
    {"GRID-LOCATOR", {}, false},
    {"LOCATION", {}, false},
    {"NAME", {}, false},
    {"ADDRESS", {}, false},
    {"ADDRESS-CITY", {}, false},
    {"ADDRESS-STATE-PROVINCE", {}, false},
    {"ADDRESS-POSTALCODE", {}, false},
    {"ADDRESS-COUNTRY", {}, false},
    {"OPERATORS", {}, false},
    {"OFFTIME", {}, false},
    {"SOAPBOX", {}, false},
    {"QSO", {}, false},
    {"X-QSO", {}, false},
    {"ARRL-SECTION", {}, false},
}};

}  // namespace

std::span<const TagRule> CabrilloTags() { return kTags; }

const TagRule* FindTag(std::string_view tag) {
  for (const TagRule& r : kTags)
    if (r.Tag == tag) return &r;
  return nullptr;
}

int EditDistance(std::string_view a, std::string_view b) {
  std::vector<int> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = static_cast<int>(j);
  for (size_t i = 1; i <= a.size(); ++i) {
    int diagonal = row[0];
    row[0] = static_cast<int>(i);
    for (size_t j = 1; j <= b.size(); ++j) {
      const int up = row[j];
      const bool same = UpperAsciiChar(a[i - 1]) == UpperAsciiChar(b[j - 1]);
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
      diagonal = up;
    }
  }
  return row[b.size()];
}

std::optional<std::string_view> NearMiss(std::string_view word, std::span<const std::string_view> words) {
  if (word.size() > 64) return std::nullopt;
  std::optional<std::string_view> best;
  int bestDistance = 3;
  for (const std::string_view w : words) {
    const int d = EditDistance(word, w);
    if (d < bestDistance && d * 2 < static_cast<int>(w.size())) {
      best = w;
      bestDistance = d;
    }
  }
  return best;
}

std::optional<std::string_view> NearTag(std::string_view tag) {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> n;
    for (const TagRule& r : kTags) n.push_back(r.Tag);
    return n;
  }();
  return NearMiss(tag, names);
}

std::optional<std::string_view> BandOfCategory(std::string_view value) {
  constexpr std::array<std::pair<V, V>, 6> kBands{
      {{"160M", "1.8"}, {"80M", "3.5"}, {"40M", "7"}, {"20M", "14"}, {"15M", "21"}, {"10M", "28"}}};
  for (const auto& [name, band] : kBands)
    if (name == value) return band;
  return std::nullopt;
}

}  // namespace vdx::robot
