#pragma once
// What the statistics grid shows, cell by cell: five columns (band, QSOs, points, oblasts,
// DXCC) and eight rows (the headers, the six contest bands, the total). The window writes these
// texts into its grid; the command-line scorer into a table of its own, so both show the same.
#include <string_view>

#include "base/text.h"
#include "scoring/band_table.h"
#include "scoring/contest_rules.h"
#include "scoring/statistic.h"

namespace vdx {

inline constexpr int GridColCount = 5;
inline constexpr int GridRowCount = 8;

// The header row and the label of each band row and of the total row: set(col, row, text).
template <typename SetCell>
void WriteGridLabels(SetCell&& set) {
  const ContestRules& rules = VondrelDx();
  const std::string_view headers[] = {"Band", "QSOs", "Points", rules.DomesticName, rules.DxccName};
  for (int c = 0; c < GridColCount; ++c) set(c, 0, Text(headers[c]));
  for (const BandInfo& b : BandTable)
    if (b.GridRow != 0) set(0, b.GridRow, Text(b.RowLabel));
  set(0, TotalRow, Text("Total"));
}

// The four counters of each contest band's statistic in its grid row, then those of the total
// row. Rows of bands without a statistic are not written. Costs six hash lookups, however many
// band texts the statistics hold.
template <typename SetCell>
void WriteTotals(const TStatistics& statistics, SetCell&& set) {
  for (const BandInfo& b : BandTable) {
    if (b.GridRow == 0) continue;
    const TStatistic* s = statistics.Find(b.Text);
    if (s == nullptr) continue;
    set(1, b.GridRow, IntToText(s->QsoCount));
    set(2, b.GridRow, IntToText(s->Points));
    set(3, b.GridRow, IntToText(s->OblastCount));
    set(4, b.GridRow, IntToText(s->DxccCount));
  }
  const Totals& t = statistics.Total();
  set(1, TotalRow, IntToText(t.Qsos));
  set(2, TotalRow, IntToText(t.Points));
  set(3, TotalRow, IntToText(t.Oblasts));
  set(4, TotalRow, IntToText(t.Dxcc));
}

}  // namespace vdx
