#pragma once
// The nine band texts (MHz) the plug-in knows, numbered 1 to 9; six are contest bands with a
// grid row.
#include <array>
#include <string_view>

namespace vdx {

struct BandInfo {
  std::string_view Text;
  int GridRow;  // 1..6, or 0 for a band that counts in the totals only
  std::string_view RowLabel;
};

inline constexpr std::array<BandInfo, 9> BandTable{{
    {"1.8", 1, "160"},
    {"3.5", 2, "80"},
    {"7", 3, "40"},
    {"10", 0, ""},
    {"14", 4, "20"},
    {"18", 0, ""},
    {"21", 5, "15"},
    {"24", 0, ""},
    {"28", 6, "10"},
}};
inline constexpr int TotalRow = 7;

// Band number 1..9 of a text equal to one of the band texts, or 0.
int BandNumber(std::string_view bandText);
// Text of band number 1..9; empty for any other number.
std::string_view BandText(int number);
// Grid row 1..6 of a contest band text (exact match), or 0.
int GridRowOfBand(std::string_view bandText);

}  // namespace vdx
