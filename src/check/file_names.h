#pragma once
// The names of the check's files made from callsigns, so that no byte a log holds can leave the
// output folder or make a name a file system refuses. (CSV, JSON and HTML escaping: base/escape.h.)
#include <string_view>

#include "base/text.h"

namespace vdx::check {

// A file name (without extension) for a callsign, the same on every system: capital letters,
// digits and '-' stay, '/' becomes '_', every other byte %XX (small letters too, as Windows
// does not tell their names from capitals); a name Windows reserves (CON, COM1, ...)
// gets its first letter escaped. A name longer than kMaxFileName keeps its first bytes and ends in
// '~' and a hash of the whole callsign, a character no other name holds. Different callsigns give
// different names (long ones as far as their hashes differ); no name is "." or "..", holds a
// separator, or is empty ("%" for an empty callsign).
constexpr size_t kMaxFileName = 80;
Text SafeFileName(std::string_view call);
// The name as a relative URL path segment ('%' written as %25).
Text UrlSegment(std::string_view fileName);

}  // namespace vdx::check
