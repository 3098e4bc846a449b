#pragma once
// Texts from logs put into the check's files: each file kind quotes what it must, so that no
// byte a log holds can change the file's structure or leave the output folder.
#include <string_view>

#include "base/text.h"

namespace vdx::check {

// A CSV field: quoted (with its quotes doubled) when it holds a comma, quote or line break.
Text CsvField(std::string_view s);
// The same, appended to out (no text of its own made).
void AppendCsvField(Text& out, std::string_view s);
// A log's texts are UTF-8 or in the Windows code page of the logger that wrote them: what reads
// as UTF-8 stays as it is, any other byte from 0x80 is read in the code page texts compare in
// (SelectedCodePage, cp1252 by default), so that the files are valid UTF-8 whatever the bytes.
//
// A JSON string with its quotes: control bytes and the code page's characters as \u escapes.
Text JsonString(std::string_view s);
// HTML text or attribute value: & < > " ' as entities, the code page's characters as character
// references, control bytes other than tab and line breaks as U+FFFD.
Text HtmlText(std::string_view s);
// A file name (without extension) for a callsign, the same on every system: capital letters,
// digits and '-' stay, '/' becomes '_', every other byte %XX (small letters too, as Windows
// does not tell their names from capitals); a name Windows reserves (CON, COM1, ...)
// gets its first letter escaped. Different callsigns give different names; no name is "." or
// "..", holds a separator, or is empty ("%" for an empty callsign).
Text SafeFileName(std::string_view call);
// The name as a relative URL path segment ('%' written as %25).
Text UrlSegment(std::string_view fileName);

}  // namespace vdx::check
