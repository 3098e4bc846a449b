#include "domfile/dom_list.h"

#include "base/files.h"
#include "base/lines.h"

namespace vdx {

void SplitDomLines(std::string_view text, TStringList& lines) {
  const size_t nul = text.find('\0');
  if (nul != std::string_view::npos) text = text.substr(0, nul);
  LineReader reader(text);
  for (std::string_view line; reader.Next(line);) lines.Add(Text(line));
}

void LoadDomFile(const Text& path, TStringList& lines) {
  if (!IsRegularFile(path)) return;
  SplitDomLines(ReadWholeFileShared(path), lines);
}

Text LookupDomValue(const TStringList& lines, std::string_view key) { return TDomIndex(lines).Lookup(key); }

TDomIndex::TDomIndex(const TStringList& lines) : lines_(&lines) {
  // Equal folds are what SameLocaleIgnoringCase calls equal; the first line of a name keeps it.
  for (std::size_t i = 0; i < lines.Items().size(); ++i) {
    const Text& line = lines.Items()[i];
    const size_t eq = line.find('=');
    if (eq != Text::npos) first_.try_emplace(FoldCaseLocale(std::string_view(line).substr(0, eq)), i);
  }
}

Text TDomIndex::Lookup(std::string_view key) const {
  const auto it = first_.find(FoldCaseLocale(key));
  if (it == first_.end()) return {};
  const Text& line = lines_->Items()[it->second];
  return line.substr(line.find('=') + 1);
}

bool DomLineOblastCode(std::string_view line, Text& code) {
  const size_t eq = line.find('=');
  if (eq == std::string_view::npos) return false;
  code = TrimControl(line.substr(eq + 1, 4));
  return true;
}

}  // namespace vdx
