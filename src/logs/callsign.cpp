#include "logs/callsign.h"

#include <array>

namespace vdx::logs {

Text NormaliseCall(std::string_view call) { return UpperAscii(TrimControl(call)); }

StrippedCall StripOperatingSuffix(std::string_view call) {
  constexpr std::array<std::string_view, 5> kSameCountry{"/P", "/M", "/QRP", "/A", "/B"};
  constexpr std::array<std::string_view, 2> kNoCountry{"/MM", "/AM"};
  for (const std::string_view s : kNoCountry)
    if (call.size() > s.size() && call.ends_with(s)) return {call.substr(0, call.size() - s.size()), true};
  for (const std::string_view s : kSameCountry)
    if (call.size() > s.size() && call.ends_with(s)) return {call.substr(0, call.size() - s.size()), false};
  return {call, false};
}

std::string_view MainPrefix(std::string_view call) {
  const std::string_view c = StripOperatingSuffix(call).Call;
  size_t end = c.size();  // just after the last digit
  while (end > 0 && !(c[end - 1] >= '0' && c[end - 1] <= '9')) --end;
  return end == 0 ? c : c.substr(0, end);
}

}  // namespace vdx::logs
