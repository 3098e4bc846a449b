#pragma once
// Per-band counters and their list, one statistic per band text in order of first use, with
// the sum of all of them.
//
// A host may write frequencies rather than bands, so a log can hold as many band texts as
// rows: the statistic of a band is found through a hash of its text (amortised O(1)), never by
// a walk over the list, while the list itself keeps the order in which the bands were first used.
// The sum is kept as QSOs are counted, so the totals a window shows after every QSO cost O(1)
// however many bands there are.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/text.h"

namespace vdx {

struct TStatistic {
  Text Band;
  std::int32_t QsoCount;
  std::int32_t Points;
  std::int32_t OblastCount;
  std::int32_t DxccCount;
  TStatistic(Text band, std::int32_t qsoCount, std::int32_t points, std::int32_t oblastCount, std::int32_t dxccCount)
      : Band(std::move(band)), QsoCount(qsoCount), Points(points), OblastCount(oblastCount), DxccCount(dxccCount) {}
};

struct Totals {
  std::int64_t Qsos = 0, Points = 0, Oblasts = 0, Dxcc = 0;
  // The contest score of these totals, by the contest's rules (VondrelDx's formula).
  std::int64_t Score() const;
};

class TStatistics {
 public:
  // Adds one QSO to the band whose statistic's Band equals the text ordinally (created with
  // zero counters, at the end, when none): one QSO, its points, and one oblast and one DXCC
  // multiplier when the QSO brought one new on that band. The totals gain the same.
  void AddQso(std::string_view band, std::int32_t points, bool newOblast, bool newDxcc);
  // The statistic whose Band equals the text ordinally, or nullptr; valid until the next AddQso
  // or Clear.
  const TStatistic* Find(std::string_view band) const;
  void Clear();
  int Count() const { return static_cast<int>(items_.size()); }
  const std::vector<TStatistic>& Items() const { return items_; }
  // The sum of every statistic's counters.
  const Totals& Total() const { return total_; }

 private:
  std::vector<TStatistic> items_;
  std::unordered_map<Text, std::size_t, TextHash, std::equal_to<>> index_;  // band text -> position
  Totals total_;
};

// "Score: " P "*(" O "+" D ")=" S
Text ScoreLine(const Totals& t);

}  // namespace vdx
