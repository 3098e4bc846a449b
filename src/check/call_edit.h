#pragma once
// One edit between two callsigns: a character replaced, dropped or added (what a busted call
// is made of). Costs O(length).
#include <string_view>

namespace vdx::check {

// True when b is a after exactly one edit (never for equal texts).
bool OneEditApart(std::string_view a, std::string_view b);

}  // namespace vdx::check
