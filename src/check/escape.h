#pragma once
// Texts from logs put into the check's files: each file kind quotes what it must, so that no
// byte a log holds can change the file's structure or leave the output folder.
#include <string_view>

#include "base/text.h"

namespace vdx::check {

// A log's texts are UTF-8 or in the Windows code page of the logger that wrote them: every file
// has them as UTF-8, by the rule of base/code_page.h (what reads as UTF-8 stays, any other byte
// is read in LogCodePage(), a character no text should hold is U+FFFD), whatever the bytes.
//
// A CSV field (base/csv.h): quoted when it holds a comma, quote or line break, with a leading
// apostrophe when a spreadsheet would run it as a formula.
Text CsvField(std::string_view s);
// The same, appended to out (no text of its own made).
void AppendCsvField(Text& out, std::string_view s);
// A JSON string with its quotes: control bytes and the code page's characters as \u escapes.
Text JsonString(std::string_view s);
// HTML text or attribute value: & < > " ' as entities, the code page's characters as character
// references, control bytes other than tab and line breaks as U+FFFD.
Text HtmlText(std::string_view s);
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
