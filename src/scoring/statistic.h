#pragma once
// Per-band counters and their list, one statistic per band text in order of first use.
//
// A host may write frequencies rather than bands, so a log can hold as many band texts as
// rows: the statistic of a band is found through a hash of its text (amortised O(1)), never by
// a walk over the list, while the list itself keeps the order in which the bands were first used.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/text.h"

namespace vdx {

struct TStatistic {
  Text Band;
  std::int32_t QsoCount;
  std::int32_t Points;
  std::int32_t OblastCount;
  std::int32_t DxccCount;
  TStatistic(Text band, std::int32_t qsoCount, std::int32_t points, std::int32_t oblastCount,
             std::int32_t dxccCount)
      : Band(std::move(band)), QsoCount(qsoCount), Points(points), OblastCount(oblastCount), DxccCount(dxccCount) {}
};

class TStatistics {
 public:
  // The statistic whose Band equals the text ordinally; created with zero counters, at the end,
  // when none. The reference holds until the next FindOrAdd or Clear.
  TStatistic& FindOrAdd(std::string_view band);
  void Clear();
  int Count() const { return static_cast<int>(items_.size()); }
  const std::vector<TStatistic>& Items() const { return items_; }

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::vector<TStatistic> items_;
  std::unordered_map<Text, std::size_t, Hash, std::equal_to<>> index_;  // band text -> position
};

struct Totals {
  std::int64_t Qsos = 0, Points = 0, Oblasts = 0, Dxcc = 0;
  // P x (O + D), in 64 bits so that no log can wrap it.
  std::int64_t Score() const { return Points * (Oblasts + Dxcc); }
};

Totals SumStatistics(const TStatistics& stats);
// "Score: " P "*(" O "+" D ")=" S
Text ScoreLine(const Totals& t);

}  // namespace vdx
