#include "scoring/statistic.h"

namespace vdx {

TStatistic& TStatistics::FindOrAdd(std::string_view band) {
  if (const auto it = index_.find(band); it != index_.end()) return items_[it->second];
  items_.emplace_back(Text(band), 0, 0, 0, 0);
  try {
    index_.emplace(Text(band), items_.size() - 1);
  } catch (...) {
    items_.pop_back();  // no statistic the index cannot find
    throw;
  }
  return items_.back();
}

void TStatistics::Clear() {
  items_.clear();
  index_.clear();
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
