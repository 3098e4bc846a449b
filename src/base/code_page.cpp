#include "base/code_page.h"

#include <stdexcept>

#include "base/code_page_tables.h"

namespace vdx {

namespace {

void AppendUtf8(Text& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// Appends the weights of one character, given its upper case.
void AppendWeights(Text& out, char32_t upper) {
  switch (upper) {
    case 0x0000:  // NUL
    case 0x00AD:  // soft hyphen
      return;
    case 0x00DF: out += "SS"; return;  // sharp s
    case 0x00C6: out += "AE"; return;
    case 0x0152: out += "OE"; return;
    case 0x00DE: out += "TH"; return;  // thorn
    case 0x02C6: out += '^'; return;   // modifier letter circumflex
    default: AppendUtf8(out, upper);
  }
}

// Plain table lookups, no state of its own: the rule is used from static destructors too.
const detail::CodePageTable* TableOf(unsigned page) {
  for (const detail::CodePageTable& t : detail::kCodePages)
    if (t.page == page) return &t;
  return nullptr;
}

}  // namespace

std::vector<unsigned> KnownCodePages() {
  std::vector<unsigned> pages;
  for (const detail::CodePageTable& t : detail::kCodePages) pages.push_back(t.page);
  return pages;
}

bool IsKnownCodePage(unsigned page) { return TableOf(page) != nullptr; }

char32_t CharOfCodePage(unsigned page, unsigned char byte) {
  const detail::CodePageTable* t = TableOf(page);
  if (t == nullptr) throw std::invalid_argument("no rules for code page " + std::to_string(page));
  return t->bytes[byte].ch;
}

Text FoldCaseCodePage(unsigned page, std::string_view s) {
  const detail::CodePageTable* t = TableOf(page);
  if (t == nullptr) throw std::invalid_argument("no rules for code page " + std::to_string(page));
  // Plain ASCII, the common case: every page known here has ASCII as its first half, so the fold
  // is the upper case.
  bool ascii = true;
  for (const char c : s) ascii = ascii && c != '\0' && static_cast<unsigned char>(c) < 0x80;
  if (ascii) return UpperAscii(s);
  Text out;
  out.reserve(s.size());
  for (const char c : s) {
    const char32_t upper = t->bytes[static_cast<unsigned char>(c)].upper;
    if (upper >= 1 && upper < 0x80) out.push_back(static_cast<char>(upper));
    else AppendWeights(out, upper);
  }
  return out;
}

unsigned LogCodePage() { return IsKnownCodePage(SelectedCodePage()) ? SelectedCodePage() : 1252; }

namespace {

// C1 controls and noncharacters: characters for a program's use, never a text's.
bool IsNoTextCharacter(char32_t c) {
  return (c >= 0x80 && c <= 0x9F) || (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE;
}

// The code point of a whole, valid UTF-8 sequence of n bytes (n from 2 to 4).
char32_t DecodeUtf8(std::string_view s, size_t n) {
  char32_t c = static_cast<unsigned char>(s[0]) & (0x7F >> n);
  for (size_t i = 1; i < n; ++i) c = c << 6 | (static_cast<unsigned char>(s[i]) & 0x3F);
  return c;
}

}  // namespace

LogCharacter NextLogCharacter(std::string_view s, unsigned page) {
  const auto c = static_cast<unsigned char>(s[0]);
  if (c < 0x80) return {1, 0};
  if (const size_t n = Utf8SequenceLength(s); n > 0) return {n, IsNoTextCharacter(DecodeUtf8(s, n)) ? U'\uFFFD' : 0};
  const char32_t ch = CharOfCodePage(page, c);
  return {1, ch == 0 || IsNoTextCharacter(ch) ? U'\uFFFD' : ch};
}

void AppendLogTextUtf8(Text& out, std::string_view s) {
  const unsigned page = LogCodePage();
  for (size_t i = 0; i < s.size();) {
    const LogCharacter ch = NextLogCharacter(s.substr(i), page);
    if (ch.Replacement == 0) out.append(s.substr(i, ch.Bytes));
    else AppendUtf8(out, ch.Replacement);
    i += ch.Bytes;
  }
}

Text LogTextUtf8(std::string_view s) {
  Text out;
  out.reserve(s.size());
  AppendLogTextUtf8(out, s);
  return out;
}

size_t Utf8SequenceLength(std::string_view s) {
  if (s.empty()) return 0;
  const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char c = b(0);
  const size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
  if (n == 0 || c > 0xF4 || s.size() < n) return 0;
  for (size_t i = 1; i < n; ++i)
    if ((b(i) & 0xC0) != 0x80) return 0;
  if ((c == 0xE0 && b(1) < 0xA0) || (c == 0xED && b(1) >= 0xA0) || (c == 0xF0 && b(1) < 0x90) ||
      (c == 0xF4 && b(1) >= 0x90))
    return 0;
  return n;
}

}  // namespace vdx
