#pragma once
// Texts are single-byte strings in the system code page. Unless said otherwise two texts
// compare ordinally: byte by byte as unsigned values (std::string's own comparison).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vdx {

using Text = std::string;

// Hashes a text and any view of it alike. With std::equal_to<> as the key equality, a hash map
// keyed by Text finds a std::string_view without first making a Text of it.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

// The two text rules the contest and its files are strict about, as views that copy nothing:
// a trim removes bytes with codes 0 to 32 from the ends; upper-casing turns letters a to z into
// A to Z and leaves every other byte as it is.
constexpr bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= 32; }
constexpr std::string_view TrimView(std::string_view s) {
  while (!s.empty() && IsBlankOrControl(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlankOrControl(s.back())) s.remove_suffix(1);
  return s;
}
constexpr std::string_view TrimLeftView(std::string_view s) {
  while (!s.empty() && IsBlankOrControl(s.front())) s.remove_prefix(1);
  return s;
}
constexpr char UpperAsciiChar(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
// Equal once both are upper-cased.
constexpr bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (UpperAsciiChar(a[i]) != UpperAsciiChar(b[i])) return false;
  return true;
}
constexpr bool StartsWithIgnoringAsciiCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && EqualsIgnoringAsciiCase(s.substr(0, prefix.size()), prefix);
}
constexpr bool EndsWithIgnoringAsciiCase(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && EqualsIgnoringAsciiCase(s.substr(s.size() - suffix.size()), suffix);
}

// The same rules as new texts.
Text UpperAscii(std::string_view s);
Text TrimControl(std::string_view s);
// -1, 0 or 1 by ordinal comparison.
int CompareOrdinal(std::string_view a, std::string_view b);
// Locale-aware, case-insensitive comparison of the user's locale: the ordinal comparison of the
// texts' folds. Returns <0, 0 or >0.
int CompareLocaleIgnoringCase(std::string_view a, std::string_view b);
bool SameLocaleIgnoringCase(std::string_view a, std::string_view b);
// The fold of a text under the user's locale with letter case ignored (on Windows its sort key
// with NORM_IGNORECASE; elsewhere the same rule for the selected code page, base/code_page.h):
// two texts are equal ignoring case exactly when their folds are the same bytes. Indexes texts
// for case-insensitive lookups.
Text FoldCaseLocale(std::string_view s);
// Chooses the Windows code page that texts are in for the comparisons above. Elsewhere than on
// Windows any page of KnownCodePages() (1252 until one is chosen); on Windows only the system's
// own, the user's locale deciding. False, with the reason in `why`, for any other page.
bool SelectCodePage(unsigned page, Text& why);
unsigned SelectedCodePage();
// Locale-aware, case-sensitive comparison used for sorting list items.
int CompareLocaleWithCase(std::string_view a, std::string_view b);
// The text padded with blanks up to width bytes (a longer one as it is), after it or before it:
// the columns of fixed-width files and reports.
void AppendPadded(Text& out, std::string_view s, std::size_t width);
Text PadRight(std::string_view s, std::size_t width);
Text PadLeft(std::string_view s, std::size_t width);
// Decimal text of a number, no grouping.
Text IntToText(long long v);
// Whole decimal number (optional sign, optional blanks around it); false when the text is no number.
bool TryTextToInt(std::string_view s, long long& out);
// A number of at most maxDigits decimal digits (at most 18) and nothing else, no sign and no
// blank, as an option's seconds, minutes or code page are written; nullopt for any other text.
std::optional<long long> BoundedNumber(std::string_view s, std::size_t maxDigits);

}  // namespace vdx
