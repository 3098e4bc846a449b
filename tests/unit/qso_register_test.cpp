// The worked-QSO register: its duplicate test and its order, against a plain model (a set of the
// QSOs and a stable sort by callsign), over enough callsigns to grow its index several times.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "scoring/qso_register.h"

namespace vdx::test {
namespace {

using Strings = std::vector<std::string>;

Strings EntriesOf(const TQsoRegister& r) {
  Strings out;
  for (const TQSO& q : r.Entries()) out.push_back(q.CallSign + "/" + q.Band + "/" + q.Mode);
  return out;
}

TEST(QsoRegister, TellsDuplicatesByExactBytes) {
  TQsoRegister r;
  EXPECT_FALSE(r.Contains("UT1AA", "14", "CW"));
  for (const std::string& call : Strings{"UT1AA", "K1AB", "K1ABC", "", "A", std::string("A\0B", 3)})
    EXPECT_TRUE(r.AddIfAbsent(call, "14", "CW")) << call;
  struct Case {
    std::string call, band, mode;
    bool registered;
  };
  const Case cases[] = {
      {"UT1AA", "14", "CW", true},
      {"ut1aa", "14", "CW", false},
      {"UT1AA", "14", "cw", false},
      {"UT1AA", "21", "CW", false},
      {"UT1AA", "14", "SSB", false},
      {"UT1A", "14", "CW", false},
      {"UT1AAA", "14", "CW", false},
      {"K1AB", "14", "CW", true},
      {"K1ABC", "14", "CW", true},
      {"K1A", "14", "CW", false},
      {"", "14", "CW", true},
      {"", "", "", false},
      {"A", "14", "CW", true},
      {std::string("A\0B", 3), "14", "CW", true},
      {std::string("A\0C", 3), "14", "CW", false},
  };
  for (const Case& c : cases) EXPECT_EQ(r.Contains(c.call, c.band, c.mode), c.registered) << c.call << "/" << c.band;
  EXPECT_FALSE(r.AddIfAbsent("K1ABC", "14", "CW"));
  EXPECT_EQ(r.Count(), 6);
}

TEST(QsoRegister, EntriesAreInOrdinalCallsignOrderThenInTheOrderOfAdding) {
  TQsoRegister r;
  r.Add(TQSO("UT1AA", "21", "CW"));
  r.Add(
      TQSO("\xC4"
           "1AA",
           "14", "CW"));  // a byte above 127 sorts after every letter
  r.Add(TQSO("ut1aa", "14", "CW"));
  r.Add(TQSO("UT1AA", "14", "SSB"));
  r.Add(TQSO("DL1AA", "7", "CW"));
  r.Add(TQSO("UT1AA", "21", "CW"));  // Add keeps a duplicate too
  r.Add(TQSO("UT1A", "28", "CW"));
  EXPECT_EQ(EntriesOf(r),
            (Strings{"DL1AA/7/CW", "UT1A/28/CW", "UT1AA/21/CW", "UT1AA/14/SSB", "UT1AA/21/CW", "ut1aa/14/CW",
                     "\xC4"
                     "1AA/14/CW"}));
  EXPECT_EQ(r.Count(), 7);
}

// Random QSOs from a pool of callsigns, in random order, through several growths of the index and
// a Clear: every answer and the final order as the model has them.
TEST(QsoRegister, AgreesWithAModelOverManyCallsignsAndAClear) {
  std::mt19937 rng(20261222);
  const Strings bands{"1.8", "3.5", "7", "14", "21", "28"}, modes{"CW", "SSB"};
  for (const int pool : {3000, 700}) {
    SCOPED_TRACE(pool);
    static TQsoRegister r;  // the second pass refills the register the first one left
    r.Clear();
    EXPECT_EQ(r.Count(), 0);
    EXPECT_EQ(EntriesOf(r), Strings{});
    EXPECT_FALSE(r.Contains("K1A0", "14", "CW"));
    std::set<std::tuple<std::string, std::string, std::string>> model;
    std::vector<std::pair<std::string, std::string>> added;  // callsign, the entry's text
    for (int i = 0; i < pool * 4; ++i) {
      const std::string call = "K" + std::to_string(rng() % pool) + (rng() % 8 == 0 ? "/P" : "");
      const std::string& band = bands[rng() % bands.size()];
      const std::string& mode = modes[rng() % modes.size()];
      const bool known = model.count({call, band, mode}) != 0;
      ASSERT_EQ(r.Contains(call, band, mode), known) << call << "/" << band << "/" << mode;
      ASSERT_EQ(r.AddIfAbsent(call, band, mode), !known);
      ASSERT_TRUE(r.Contains(call, band, mode));
      if (!known) {
        model.insert({call, band, mode});
        added.emplace_back(call, call + "/" + band + "/" + mode);
      }
    }
    std::stable_sort(added.begin(), added.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    Strings expected;
    for (const auto& a : added) expected.push_back(a.second);
    EXPECT_EQ(r.Count(), static_cast<int>(model.size()));
    EXPECT_EQ(EntriesOf(r), expected);
  }
}

// Callsigns worked on many band texts each (a host that writes frequencies), with Add's
// duplicates among them: runs up to and past the length that is walked, the pair hash grown
// several times, and each case a refill of what the one before left after a Clear (the stale
// pairs of one callsign's thousands of bands must not make the next fill's QSOs duplicates).
// Every answer and the final order as the model has them.
TEST(QsoRegister, LongRunsAgreeWithAModelThroughGrowthAndClear) {
  struct Case {
    const char* what;
    int calls, bands, modes;
    int times;     // each QSO comes this many times
    int addEvery;  // every addEvery-th QSO goes in through Add, duplicate or not; 0: none
  };
  const Case cases[] = {
      {"runs as long as are walked", 3, 8, 1, 2, 0},
      {"runs one past the walk", 3, 9, 1, 2, 0},
      {"one callsign on thousands of bands", 1, 5000, 1, 2, 0},
      {"a hundred callsigns on the same bands, two modes, Add's duplicates among them", 100, 60, 2, 2, 5},
      {"runs that pass the walk by Add's duplicates", 4, 2, 1, 6, 2},
      {"a few entries per callsign again", 50, 3, 2, 2, 0},
  };
  std::mt19937 rng(20261223);
  TQsoRegister r;  // every case refills it
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    r.Clear();
    using Qso = std::tuple<std::string, std::string, std::string>;
    std::vector<Qso> qsos;
    for (int k = 0; k < c.calls; ++k)
      for (int b = 0; b < c.bands; ++b)
        for (int m = 0; m < c.modes; ++m)
          for (int t = 0; t < c.times; ++t)
            qsos.emplace_back("UT" + std::to_string(k) + "ZZ", "15." + std::to_string(b), m == 0 ? "CW" : "SSB");
    std::shuffle(qsos.begin(), qsos.end(), rng);
    std::set<Qso> model;
    std::vector<std::pair<std::string, std::string>> added;  // callsign, the entry's text
    for (size_t i = 0; i < qsos.size(); ++i) {
      const auto& [call, band, mode] = qsos[i];
      const bool known = model.count(qsos[i]) != 0;
      ASSERT_EQ(r.Contains(call, band, mode), known) << call << "/" << band << "/" << mode;
      if (c.addEvery != 0 && i % static_cast<size_t>(c.addEvery) == 0) {
        r.Add(TQSO(call, band, mode));
      } else {
        ASSERT_EQ(r.AddIfAbsent(call, band, mode), !known) << call << "/" << band << "/" << mode;
        if (known) continue;
      }
      ASSERT_TRUE(r.Contains(call, band, mode));
      model.insert(qsos[i]);
      added.emplace_back(call, call + "/" + band + "/" + mode);
    }
    EXPECT_FALSE(r.Contains("UT0ZZ", "15." + std::to_string(c.bands), "CW"));  // a band no callsign has
    std::stable_sort(added.begin(), added.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    Strings expected;
    for (const auto& a : added) expected.push_back(a.second);
    EXPECT_EQ(r.Count(), static_cast<int>(added.size()));
    EXPECT_EQ(EntriesOf(r), expected);
  }
}

}  // namespace
}  // namespace vdx::test
