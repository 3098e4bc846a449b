#pragma once
// Edits between two callsigns: a character replaced, dropped, added, or two neighbours swapped
// (what a busted call is made of), and the part of a callsign that names the station.
// Each costs O(length).
#include <string_view>

namespace vdx::check {

// The number of edits (replace, drop, add, swap of neighbours, in any order: Damerau's distance)
// from a to b when it is at most limit (at most 2), else limit + 1.
int CallEdits(std::string_view a, std::string_view b, int limit);

// The station's own callsign in a callsign with a portable part: the longest of its parts
// between slashes (UT0ZZ of UT0ZZ/P, DL/UT0ZZ, UT0ZZ/QRP); the callsign itself when it has none.
std::string_view BaseCall(std::string_view call);

}  // namespace vdx::check
