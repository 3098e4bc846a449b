#include "scoring/statistic.h"

namespace vdx {

TStatistic& TStatistics::FindOrAdd(std::string_view band) {
  for (TStatistic& s : items_)
    if (s.Band == band) return s;
  return items_.emplace_back(Text(band), 0, 0, 0, 0);
}

Totals SumStatistics(const TStatistics& stats) {
  Totals t;
  for (const TStatistic& s : stats.Items()) {
    t.Qsos += s.QsoCount;
    t.Points += s.Points;
    t.Oblasts += s.OblastCount;
    t.Dxcc += s.DxccCount;
  }
  return t;
}

Text ScoreLine(const Totals& t) {
  return "Score: " + IntToText(t.Points) + "*(" + IntToText(t.Oblasts) + "+" + IntToText(t.Dxcc) +
         ")=" + IntToText(t.Score());
}

}  // namespace vdx
