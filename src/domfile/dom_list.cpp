#include "domfile/dom_list.h"

#include "platform/files.h"

namespace vdx {

void SplitDomLines(std::string_view text, TStringList& lines) {
  const size_t nul = text.find('\0');
  if (nul != std::string_view::npos) text = text.substr(0, nul);
  size_t start = 0;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.Add(Text(text.substr(start, i - start)));
      i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
      start = i;
    } else {
      ++i;
    }
  }
  if (start < text.size()) lines.Add(Text(text.substr(start)));
}

void LoadDomFile(const Text& path, TStringList& lines) {
  if (!IsRegularFile(path)) return;
  SplitDomLines(ReadWholeFileShared(path), lines);
}

Text LookupDomValue(const TStringList& lines, std::string_view key) {
  // The key is folded once; each name is folded and compared as SameTextLocale does.
  const Text folded = FoldCaseLocale(key);
  for (const Text& line : lines) {
    const size_t eq = line.find('=');
    if (eq == Text::npos) continue;
    if (FoldCaseLocale(std::string_view(line).substr(0, eq)) == folded) return line.substr(eq + 1);
  }
  return {};
}

bool DomLineOblastCode(std::string_view line, Text& code) {
  const size_t eq = line.find('=');
  if (eq == std::string_view::npos) return false;
  code = TrimControl(line.substr(eq + 1, 4));
  return true;
}

}  // namespace vdx
