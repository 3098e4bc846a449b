#pragma once
// The domestic multiplier list: lines "name=value" from the host's Plugins folder.
#include <cstddef>
#include <string_view>
#include <unordered_map>

#include "base/stringlist.h"
#include "base/text.h"

namespace vdx {

// Splits a text into lines: CR LF, lone LF and lone CR end a line; a final line break adds no
// empty line; a NUL byte ends the text.
void SplitDomLines(std::string_view text, TStringList& lines);
// Loads the file's lines into `lines` when a file (not a folder) exists at the path; leaves
// them empty otherwise. A file that exists but cannot be read raises EFileError.
void LoadDomFile(const Text& path, TStringList& lines);
// The value of the first line whose name (text before its first "=") equals the key, ignoring
// case under the user's locale; empty when none does. Nothing is trimmed. Folds every name: a
// caller that looks up many keys in one list keeps a TDomIndex instead.
Text LookupDomValue(const TStringList& lines, std::string_view key);

// The names of a list's lines, indexed: each name folded under the user's locale with letter
// case ignored, with the first line that has it. Building folds every name once, O(lines); a
// lookup folds the key and finds it by a hash, O(1) whatever the list's length. The lines must
// outlive the index, unchanged.
class TDomIndex {
 public:
  TDomIndex() = default;
  explicit TDomIndex(const TStringList& lines);
  // What LookupDomValue answers for the indexed lines.
  Text Lookup(std::string_view key) const;

 private:
  const TStringList* lines_ = nullptr;
  std::unordered_map<Text, std::size_t> first_;  // folded name -> its first line
};
// The four characters after a line's first "=" (fewer where the line ends), then trimmed;
// false for a line without "=".
bool DomLineOblastCode(std::string_view line, Text& code);

}  // namespace vdx
