#pragma once
// Texts are single-byte strings in the system code page. Unless said otherwise two texts
// compare ordinally: byte by byte as unsigned values (std::string's own comparison).
#include <cstddef>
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

// Letters a to z become A to Z; every other byte stays.
Text UpperAscii(std::string_view s);
// Removes bytes with codes 0 to 32 from both ends.
Text TrimControl(std::string_view s);
// -1, 0 or 1 by ordinal comparison.
int CompareOrdinal(std::string_view a, std::string_view b);
// Locale-aware, case-insensitive comparison of the user's locale: the ordinal comparison of the
// texts' folds. Returns <0, 0 or >0.
int CompareTextLocale(std::string_view a, std::string_view b);
bool SameTextLocale(std::string_view a, std::string_view b);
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
int CompareStringLocale(std::string_view a, std::string_view b);
// Decimal text of a number, no grouping.
Text IntToText(long long v);
// Whole decimal number (optional sign, optional blanks around it); false when the text is no number.
bool TryTextToInt(std::string_view s, long long& out);

}  // namespace vdx
