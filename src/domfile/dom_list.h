#pragma once
// The domestic multiplier list: lines "name=value" from the host's Plugins folder.
#include <string_view>

#include "platform/stringlist.h"
#include "platform/text.h"

namespace vdx {

// Splits a text into lines: CR LF, lone LF and lone CR end a line; a final line break adds no
// empty line; a NUL byte ends the text.
void SplitDomLines(std::string_view text, TStringList& lines);
// Loads the file's lines into `lines` when a file (not a folder) exists at the path; leaves
// them empty otherwise. A file that exists but cannot be read raises EFileError.
void LoadDomFile(const Text& path, TStringList& lines);
// The value of the first line whose name (text before its first "=") equals the key, ignoring
// case under the user's locale; empty when none does. Nothing is trimmed.
Text LookupDomValue(const TStringList& lines, std::string_view key);
// The four characters after a line's first "=" (fewer where the line ends), then trimmed;
// false for a line without "=".
bool DomLineOblastCode(std::string_view line, Text& code);

}  // namespace vdx
