// The band statistics list: one statistic per band text, ordinal equality, order of first use,
// also with a band text on every QSO (a host writing frequencies); the totals kept as QSOs are
// added always equal the sum of the statistics.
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

// The kept totals against a fresh sum of the list.
void ExpectTotalsAreTheSum(const TStatistics& s) {
  Totals sum;
  for (const TStatistic& st : s.Items()) {
    sum.Qsos += st.QsoCount;
    sum.Points += st.Points;
    sum.Oblasts += st.OblastCount;
    sum.Dxcc += st.DxccCount;
  }
  EXPECT_EQ(s.Total().Qsos, sum.Qsos);
  EXPECT_EQ(s.Total().Points, sum.Points);
  EXPECT_EQ(s.Total().Oblasts, sum.Oblasts);
  EXPECT_EQ(s.Total().Dxcc, sum.Dxcc);
}

TEST(Statistics, OneStatisticPerOrdinalBandTextInOrderOfFirstUse) {
  TStatistics s;
  // Each text once more after the first pass finds its own statistic again.
  const std::vector<std::string> texts = {"14",
                                          "7",
                                          "14 ",
                                          " 14",
                                          "",
                                          "1.8",
                                          "14.0",
                                          "a",
                                          "A",
                                          std::string("1\0"
                                                      "4",
                                                      3)};
  for (int pass = 0; pass < 2; ++pass)
    for (size_t i = 0; i < texts.size(); ++i) s.AddQso(texts[i], static_cast<int>(i) + 1, pass == 0, i % 2 == 0);
  EXPECT_EQ(Bands(s), texts);
  for (size_t i = 0; i < texts.size(); ++i) {
    const TStatistic& st = s.Items()[i];
    EXPECT_EQ(st.QsoCount, 2) << i;
    EXPECT_EQ(st.Points, 2 * (static_cast<int>(i) + 1)) << i;
    EXPECT_EQ(st.OblastCount, 1) << i;
    EXPECT_EQ(st.DxccCount, i % 2 == 0 ? 2 : 0) << i;
    EXPECT_EQ(s.Find(texts[i]), &st) << i;
  }
  EXPECT_EQ(s.Find("14.00"), nullptr);
  ExpectTotalsAreTheSum(s);
  s.Clear();
  EXPECT_EQ(s.Count(), 0);
  EXPECT_EQ(s.Find("14"), nullptr);
  EXPECT_EQ(s.Total().Qsos, 0);
  EXPECT_EQ(s.Total().Points, 0);
  s.AddQso("21", 5, false, true);
  EXPECT_EQ(Bands(s), (std::vector<std::string>{"21"}));
  ExpectTotalsAreTheSum(s);
}

TEST(Statistics, AFrequencyOnEveryQsoKeepsEachItsOwnStatistic) {
  TStatistics s;
  constexpr int kBands = 30000;
  for (int round = 1; round <= 2; ++round)
    for (int i = 0; i < kBands; ++i) s.AddQso("14.0" + std::to_string(i), i, round == 1, false);
  ASSERT_EQ(s.Count(), kBands);
  for (int i = 0; i < kBands; i += 997) {
    const TStatistic& st = s.Items()[static_cast<size_t>(i)];
    EXPECT_EQ(st.Band, "14.0" + std::to_string(i));
    EXPECT_EQ(st.QsoCount, 2);
    EXPECT_EQ(st.Points, 2 * i);
  }
  EXPECT_EQ(s.Total().Qsos, 2 * kBands);
  EXPECT_EQ(s.Total().Oblasts, kBands);
  ExpectTotalsAreTheSum(s);
}

}  // namespace
}  // namespace vdx
