// The domestic multiplier list file, any bytes: read from a real file and split into lines, every
// line's oblast code taken, and lookups made with keys from the file itself and from elsewhere.
//  - the file read from disk gives the lines the text gives;
//  - no line holds a line break, and the lines joined again split into the same lines;
//  - a lookup answers the value of a line at or before the first line with the key's name;
//  - an oblast code is at most four characters of the line's value, trimmed.
#include <fstream>
#include <string>

#include "domfile/dom_list.h"
#include "fuzz_support.h"

using namespace vdx;

namespace {

bool Trimmed(const std::string& s) {
  return s.empty() || (static_cast<unsigned char>(s.front()) > 32 && static_cast<unsigned char>(s.back()) > 32);
}

std::string Joined(const TStringList& lines) {
  std::string s;
  for (const Text& l : lines) s += l + "\n";
  return s;
}

// The value of line i when its name is the key, as the file gives it.
std::string Value(const Text& line) { return line.substr(line.find('=') + 1); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  TStringList lines;
  SplitDomLines(text, lines);

  static const std::string path = (fuzz::ScratchFolder() / "Vondrel.DOM").string();
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  TStringList fromFile;
  LoadDomFile(path, fromFile);
  FUZZ_CHECK(fromFile.Items() == lines.Items(), "the file gives %d lines, its text %d", fromFile.Count(),
             lines.Count());

  size_t chars = 0;
  for (const Text& l : lines) {
    FUZZ_CHECK(l.find_first_of(std::string("\r\n\0", 3)) == Text::npos, "a line holds a line break or a NUL");
    chars += l.size();
  }
  const size_t end = text.find('\0') == std::string_view::npos ? text.size() : text.find('\0');
  FUZZ_CHECK(chars <= end && chars + 2 * static_cast<size_t>(lines.Count()) >= end,
             "%zu characters in %d lines from %zu bytes", chars, lines.Count(), end);
  TStringList again;
  SplitDomLines(Joined(lines), again);
  FUZZ_CHECK(again.Items() == lines.Items(), "the lines joined split into %d lines, not %d", again.Count(),
             lines.Count());

  for (int i = 0; i < lines.Count(); ++i) {
    const Text& line = lines[i];
    Text code;
    const bool has = DomLineOblastCode(line, code);
    FUZZ_CHECK(has == (line.find('=') != Text::npos), "line %d: a code without '=' or none with it", i);
    if (!has) continue;
    FUZZ_CHECK(code.size() <= 4 && Trimmed(code) && Value(line).substr(0, 4).find(code) != Text::npos,
               "line %d: code '%s'", i, code.c_str());
  }

  // Keys: the name of every line with "=" (the first few), and the input's first bytes.
  int keys = 0;
  for (int i = 0; i < lines.Count() && keys < 8; ++i) {
    const Text& line = lines[i];
    const size_t eq = line.find('=');
    if (eq == Text::npos) continue;
    ++keys;
    const Text answer = LookupDomValue(lines, std::string_view(line).substr(0, eq));
    bool earlier = false;
    for (int j = 0; j <= i && !earlier; ++j) earlier = lines[j].find('=') != Text::npos && Value(lines[j]) == answer;
    FUZZ_CHECK(earlier, "the key of line %d answers '%s', the value of no line up to it", i, answer.c_str());
  }
  const Text answer = LookupDomValue(lines, text.substr(0, std::min<size_t>(size, 8)));
  if (!answer.empty()) {
    bool any = false;
    for (const Text& l : lines) any = any || (l.find('=') != Text::npos && Value(l) == answer);
    FUZZ_CHECK(any, "a lookup answered '%s', the value of no line", answer.c_str());
  }
  return 0;
}
