#pragma once
// The text of a message for the terminal: whatever bytes of a log, a file name or an argument it
// quotes, it is one line, and no control byte of it reaches the terminal (an escape sequence in
// a CALLSIGN line would recolour or rewrite the screen).
#include <string>
#include <string_view>

namespace vdx::score {

// text with a line break, tab or other control byte (and DEL) written as its C escape
// ("\n", "\x1b"); every other byte, UTF-8 included, as it is.
std::string OneLine(std::string_view text);

}  // namespace vdx::score
