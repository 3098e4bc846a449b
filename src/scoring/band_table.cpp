/*
 * Converts between band texts and 1-based numbers by scanning the table: "14" sits at index 4, so
 * its number is 5, while its grid row is 4.
 */
#include "scoring/band_table.h"

namespace vdx {

int BandNumber(std::string_view bandText) {
  for (size_t i = 0; i < BandTable.size(); ++i)
    if (BandTable[i].Text == bandText) return static_cast<int>(i) + 1;
  return 0;
}

std::string_view BandText(int number) {
  if (number < 1 || number > static_cast<int>(BandTable.size())) return {};
  return BandTable[static_cast<size_t>(number - 1)].Text;
}

int GridRowOfBand(std::string_view bandText) {
  const int n = BandNumber(bandText);
  return n == 0 ? 0 : BandTable[static_cast<size_t>(n - 1)].GridRow;
}

}  // namespace vdx
