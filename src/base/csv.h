#pragma once
// CSV cells of texts from outside (logs, files), as spreadsheets read them.
#include <string_view>

#include "base/text.h"

namespace vdx {

// A text as one CSV cell: quoted, with its quotes doubled, when it holds a comma, quote or line
// break. A text a spreadsheet would run as a formula (one that starts with = + - @, a tab or a
// CR) is quoted and given a leading apostrophe, the mark spreadsheets take for "this is text".
// For texts only: a number the program writes itself goes as it is, so that -60 stays a number.
void AppendCsvText(Text& out, std::string_view s);
Text CsvText(std::string_view s);

}  // namespace vdx
