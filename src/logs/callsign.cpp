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

Text MainPrefix(std::string_view call) {
  const std::string_view c = StripOperatingSuffix(call).Call;
  const size_t lastDigit = c.find_last_of("0123456789");
  if (lastDigit == std::string_view::npos) return Text(c);
  return Text(c.substr(0, lastDigit + 1));
}

}  // namespace vdx::logs
