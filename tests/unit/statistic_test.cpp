// The band statistics list: one statistic per band text, ordinal equality, order of first use,
// also with a band text on every QSO (a host writing frequencies).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scoring/statistic.h"

namespace vdx {
namespace {

std::vector<std::string> Bands(const TStatistics& s) {
  std::vector<std::string> out;
  for (const TStatistic& st : s.Items()) out.push_back(st.Band);
  return out;
}

TEST(Statistics, OneStatisticPerOrdinalBandTextInOrderOfFirstUse) {
  TStatistics s;
  // Each text once more after the first pass finds its own statistic again.
  const std::vector<std::string> texts = {"14", "7", "14 ", " 14", "", "1.8", "14.0", "a", "A", std::string("1\0" "4", 3)};
  for (int pass = 0; pass < 2; ++pass)
    for (size_t i = 0; i < texts.size(); ++i) s.FindOrAdd(texts[i]).QsoCount += static_cast<int>(i) + 1;
  EXPECT_EQ(Bands(s), texts);
  for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(s.Items()[i].QsoCount, 2 * (static_cast<int>(i) + 1)) << i;
  s.Clear();
  EXPECT_EQ(s.Count(), 0);
  s.FindOrAdd("21");
  EXPECT_EQ(Bands(s), (std::vector<std::string>{"21"}));
}

TEST(Statistics, AFrequencyOnEveryQsoKeepsEachItsOwnStatistic) {
  TStatistics s;
  constexpr int kBands = 30000;
  for (int round = 1; round <= 2; ++round)
    for (int i = 0; i < kBands; ++i) {
      TStatistic& st = s.FindOrAdd("14.0" + std::to_string(i));
      st.QsoCount += 1;
      st.Points += i;
    }
  ASSERT_EQ(s.Count(), kBands);
  for (int i = 0; i < kBands; i += 997) {
    const TStatistic& st = s.Items()[static_cast<size_t>(i)];
    EXPECT_EQ(st.Band, "14.0" + std::to_string(i));
    EXPECT_EQ(st.QsoCount, 2);
    EXPECT_EQ(st.Points, 2 * i);
  }
  const Totals t = SumStatistics(s);
  EXPECT_EQ(t.Qsos, 2 * kBands);
}

}  // namespace
}  // namespace vdx
