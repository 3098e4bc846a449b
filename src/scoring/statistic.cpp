#include "scoring/statistic.h"

#include "scoring/contest_rules.h"

namespace vdx {

void TStatistics::AddQso(std::string_view band, std::int32_t points, bool newOblast, bool newDxcc) {
  TStatistic* s = nullptr;
  if (const auto it = index_.find(band); it != index_.end()) {
    s = &items_[it->second];
  } else {
    items_.emplace_back(Text(band), 0, 0, 0, 0);
    try {
      index_.emplace(Text(band), items_.size() - 1);
    } catch (...) {
      items_.pop_back();  // no statistic the index cannot find
      throw;
    }
    s = &items_.back();
  }
  s->QsoCount += 1;
  s->Points += points;
  s->OblastCount += newOblast ? 1 : 0;
  s->DxccCount += newDxcc ? 1 : 0;
  total_.Qsos += 1;
  total_.Points += points;
  total_.Oblasts += newOblast ? 1 : 0;
  total_.Dxcc += newDxcc ? 1 : 0;
}

std::int64_t Totals::Score() const { return VondrelDx().Score(*this); }

const TStatistic* TStatistics::Find(std::string_view band) const {
  const auto it = index_.find(band);
  return it == index_.end() ? nullptr : &items_[it->second];
}

void TStatistics::Clear() {
  items_.clear();
  index_.clear();
  total_ = {};
}

Text ScoreLine(const Totals& t) {
  return "Score: " + IntToText(t.Points) + "*(" + IntToText(t.Oblasts) + "+" + IntToText(t.Dxcc) +
         ")=" + IntToText(t.Score());
}

}  // namespace vdx
