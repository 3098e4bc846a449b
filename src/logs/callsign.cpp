/*
 * Normalises callsigns, tests whether a text has a callsign's form, and cuts callsigns down to the
 * parts used as lookup keys. StripOperatingSuffix compares with upper-case suffixes, so a call
 * goes through NormaliseCall first, while the form test takes either case. The stripped call and
 * the main prefix are views into the caller's text, which must outlive them.
 */
#include "logs/callsign.h"

#include <algorithm>
#include <array>

namespace vdx::logs {

Text NormaliseCall(std::string_view call) { return UpperAscii(TrimControl(call)); }

namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// One part between slashes: ends in letters after a digit, with a letter before that digit.
bool IsCallPart(std::string_view p) {
  // Scans back over the trailing letters, so end - 1 is the digit before them. UR05 has no
  // trailing letters and fails; 5NN stops at its 5 with no letter in front and fails; 2E0ABC
  // passes by its E.
  size_t end = p.size();
  while (end > 0 && IsLetter(p[end - 1])) --end;
  if (end == p.size() || end == 0 || !IsDigit(p[end - 1])) return false;
  return std::any_of(p.begin(), p.begin() + static_cast<std::ptrdiff_t>(end - 1), IsLetter);
}

}  // namespace

bool HasCallsignForm(std::string_view field) {
  if (field.empty() || field.front() == '/' || field.back() == '/') return false;
  bool callPart = false;
  for (size_t b = 0; b <= field.size();) {
    const size_t e = std::min(field.find('/', b), field.size());
    const std::string_view part = field.substr(b, e - b);
    if (part.empty() || !std::all_of(part.begin(), part.end(), [](char c) { return IsLetter(c) || IsDigit(c); }))
      return false;
    callPart = callPart || IsCallPart(part);
    b = e + 1;
  }
  return callPart;
}

StrippedCall StripOperatingSuffix(std::string_view call) {
  constexpr std::array<std::string_view, 12> kSameCountry{"P",    "M",   "QRP", "A",    "B",    "LH",
                                                          "QRPP", "BCN", "J",   "YOTA", "JOTA", "R"};
  constexpr std::array<std::string_view, 2> kNoCountry{"MM", "AM"};
  StrippedCall out{call, false};
  // Suffixes come off from the right until one is unknown, and NoCountry, once set, stays:
  // UT0AB/MM/P loses both and is in no country.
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
  // A digit after a remaining slash counts too: UT0ZZ/4 stays whole.
  size_t end = c.size();  // just after the last digit
  while (end > 0 && !(c[end - 1] >= '0' && c[end - 1] <= '9')) --end;
  return end == 0 ? c : c.substr(0, end);
}

}  // namespace vdx::logs
