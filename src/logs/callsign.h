#pragma once
// Callsigns as loggers write them, and the parts of a callsign that the country lookup and the
// domestic multiplier list work on.
#include <string_view>

#include "base/text.h"

namespace vdx::logs {

// Trimmed and upper-cased: a logger that writes "ut0zz " means UT0ZZ.
Text NormaliseCall(std::string_view call);

// Letters and digits, parts joined by '/', one of which is a letter, digits and letters, with a
// letter somewhere before the digits: UT0ZZ, 4U1ITU, 2E0ABC, DL/UT0ZZ/P; not 599, 001, UR05,
// KN28, 5NN.
bool HasCallsignForm(std::string_view field);

// The callsign without its trailing operating suffixes, however many ("UT0AB/P/QRP" -> UT0AB):
// those that keep the station's country, /P, /M, /QRP, /A, /B, and the common ones that name no
// place although some read like a prefix, /LH (lighthouse), /QRPP, /BCN, /J, /YOTA, /JOTA, /R
// (rover); and /MM or /AM, which leave the station in no country at all.
struct StrippedCall {
  std::string_view Call;
  bool NoCountry = false;  // /MM (maritime mobile) or /AM (aeronautical mobile)
};
StrippedCall StripOperatingSuffix(std::string_view call);

// The main prefix, the key of the domestic multiplier list: the callsign without its operating
// suffix, up to and including its last digit ("UT0ZZ/P" -> "UT0", "DL/UT0ZZ" -> "DL/UT0");
// a callsign without a digit is its own main prefix. A view into call.
std::string_view MainPrefix(std::string_view call);

}  // namespace vdx::logs
