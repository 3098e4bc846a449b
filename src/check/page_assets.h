#pragma once
// The web pages' style sheet and script, kept as files (check/assets/) and built into the
// program, so that a page holds them inline and needs nothing beside it.
#include <string_view>

namespace vdx::check {

std::string_view ResultsStyleSheet();  // results.css
std::string_view ResultsScript();      // results.js

}  // namespace vdx::check
