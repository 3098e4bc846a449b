#include "logs/callsign.h"

#include <algorithm>
#include <array>

namespace vdx::logs {

Text NormaliseCall(std::string_view call) { return UpperAscii(TrimControl(call)); }

StrippedCall StripOperatingSuffix(std::string_view call) {
  constexpr std::array<std::string_view, 12> kSameCountry{"P",    "M",   "QRP", "A",    "B",    "LH",
                                                          "QRPP", "BCN", "J",   "YOTA", "JOTA", "R"};
  constexpr std::array<std::string_view, 2> kNoCountry{"MM", "AM"};
  StrippedCall out{call, false};
  for (size_t slash = out.Call.rfind('/'); slash != std::string_view::npos && slash > 0; slash = out.Call.rfind('/')) {
    const std::string_view part = out.Call.substr(slash + 1);
    const bool none = std::find(kNoCountry.begin(), kNoCountry.end(), part) != kNoCountry.end();
    if (!none && std::find(kSameCountry.begin(), kSameCountry.end(), part) == kSameCountry.end()) break;
    out.NoCountry = out.NoCountry || none;
    out.Call = out.Call.substr(0, slash);
  }
  return out;
}

std::string_view MainPrefix(std::string_view call) {
  const std::string_view c = StripOperatingSuffix(call).Call;
  size_t end = c.size();  // just after the last digit
  while (end > 0 && !(c[end - 1] >= '0' && c[end - 1] <= '9')) --end;
  return end == 0 ? c : c.substr(0, end);
}

}  // namespace vdx::logs
