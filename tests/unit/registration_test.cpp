// Duplicates, points, registration order, statistics, multipliers and the score line, through
// the entry points a host calls.
#include <gtest/gtest.h>

#include "plugin_fixture.h"

namespace vdx::test {
namespace {

class Registration : public PluginTest {
 protected:
  void SetUp() override {
    PluginTest::SetUp();
    Open();
  }
  std::string Cell(int c, int r) { return fmMainForm->StringGrid1.Cell(c, r); }
  std::vector<std::string> Row(int r) { return {Cell(1, r), Cell(2, r), Cell(3, r), Cell(4, r)}; }
  std::string ScoreLine() { return fmMainForm->Label1.Caption(); }
  std::vector<std::string> Calls() {
    std::vector<std::string> out;
    for (const TQSO& q : fmMainForm->FQsoList().Entries()) out.push_back(q.CallSign);
    return out;
  }
};

TEST_F(Registration, NoWindowAnswersZero) {
  Release();
  EXPECT_EQ(Score({"DL1AA", "14", "CW", "DL", "EU", ""}), 0);
  EXPECT_EQ(Add({"DL1AA", "14", "CW", "DL", "EU", ""}), 0);
}

TEST_F(Registration, DuplicatesNeedCallBandAndModeEqualByteForByte) {
  const Qso first{"UT1AA", "14", "CW", "UR", "EU", "599 UR05"};
  EXPECT_EQ(Score(first), 1);
  EXPECT_EQ(Score(first), 1);  // a preview counts nothing
  EXPECT_EQ(Add(first), 1);
  EXPECT_EQ(Score(first), -1);
  EXPECT_EQ(Add(first), -1);
  const struct {
    Qso q;
    int result;
  } cases[] = {
      {{"UT1AA", "14", "SSB", "UR", "EU", ""}, 1},  // other mode
      {{"UT1AA", "21", "CW", "UR", "EU", ""}, 1},   // other band
      {{"ut1aa", "14", "CW", "UR", "EU", ""}, 1},   // case counts
      {{"UT1AA", "14 ", "CW", "UR", "EU", ""}, 1},  // a blank counts
      {{"UT1AA", "14", "CW ", "UR", "EU", ""}, 1},
      {{"UT1AA", "14", "CW", "DL", "NA", ""}, -1},  // only call, band and mode decide
  };
  for (const auto& c : cases) EXPECT_EQ(Add(c.q), c.result) << c.q.call << "/" << c.q.band << "/" << c.q.mode;
  EXPECT_EQ(fmMainForm->FQsoList().Count(), 6);
}

TEST_F(Registration, RegisterStaysInCallsignOrderAndFindsEveryEntryOfARun) {
  // Many QSOs of one call on different bands: the bisection lands inside the run, and the
  // matching entry may stand first.
  const char* bands[] = {"1.8", "3.5", "7", "14", "21", "28", "10", "18", "24"};
  for (const char* b : bands) EXPECT_GT(Add({"K1ABC", b, "CW", "K", "NA", ""}), 0);
  for (const char* call : {"AA1A", "ZZ9Z", "K1ABB", "K1ABD", "9A1A", "k1abc"})
    EXPECT_GT(Add({call, "14", "CW", "K", "NA", ""}), 0);
  const auto calls = Calls();
  EXPECT_TRUE(std::is_sorted(calls.begin(), calls.end()));
  for (const char* b : bands) EXPECT_EQ(Score({"K1ABC", b, "CW", "K", "NA", ""}), -1) << b;
  EXPECT_EQ(Score({"K1ABC", "50", "CW", "K", "NA", ""}), 5);
  EXPECT_EQ(calls.front(), "9A1A");
  EXPECT_EQ(calls.back(), "k1abc");
}

TEST_F(Registration, FirstQsoOfABandCreatesItsStatistic) {
  EXPECT_EQ(Add({"DL1AA", "7", "CW", "DL", "EU", "599 001"}), 2);
  EXPECT_EQ(Row(3), (std::vector<std::string>{"1", "2", "0", "1"}));
  EXPECT_EQ(Add({"UT2AA", "7", "CW", "UR", "EU", "599 UR12"}), 1);
  EXPECT_EQ(Row(3), (std::vector<std::string>{"2", "3", "1", "2"}));
  EXPECT_EQ(Add({"W1AW", "28", "SSB", "K", "NA", ""}), 5);  // empty report: no oblast, still a DXCC
  EXPECT_EQ(Row(6), (std::vector<std::string>{"1", "5", "0", "1"}));
  EXPECT_EQ(Row(7), (std::vector<std::string>{"3", "8", "1", "3"}));
  EXPECT_EQ(ScoreLine(), "Score: 8*(1+3)=32");
}

TEST_F(Registration, MultipliersCountOncePerBand) {
  Add({"UT1AA", "14", "CW", "UR", "EU", "599 UR05"});
  Add({"UT2AA", "14", "CW", "UR", "EU", "59 ur05 "});  // same oblast, same band
  Add({"UT3AA", "21", "CW", "UR", "EU", "599 UR05"});  // same oblast, another band
  Add({"DL1AA", "14", "CW", "DL", "EU", "599 UR07"});  // a station outside UR still counts its oblast
  Add({"DL2AA", "14", "CW", "dl", "EU", ""});          // prefixes differing in case: one multiplier
  Add({"DL3AA", "14", "CW", "DL ", "EU", ""});         // differing by a blank: two
  Add({"DL4AA", "14", "CW", "", "EU", ""});            // an empty prefix is a multiplier too
  const auto& oblasts = fmMainForm->FOblastKeys().Texts();
  EXPECT_EQ(oblasts, (std::vector<std::string>{"14|UR05|", "21|UR05|", "14|UR07|"}));
  EXPECT_EQ(fmMainForm->FDxccKeys().Texts(),
            (std::vector<std::string>{"14|UR|", "21|UR|", "14|DL|", "14|DL |", "14||"}));
  EXPECT_EQ(Row(4), (std::vector<std::string>{"6", "10", "2", "4"}));
  EXPECT_EQ(Row(5), (std::vector<std::string>{"1", "1", "1", "1"}));
}

TEST_F(Registration, BarsInBandOrPrefixTextsNeverJoinTwoMultipliers) {
  // Each pair joined with bars would give one text; they are two multipliers all the same.
  const struct {
    Qso a, b;
  } cases[] = {
      {{"DL1AA", "14|X", "CW", "UR", "EU", ""}, {"DL2AA", "14", "CW", "X|UR", "EU", ""}},
      {{"DL3AA", "|", "CW", "", "EU", ""}, {"DL4AA", "", "CW", "|", "EU", ""}},
      {{"DL5AA", "7|", "CW", "DL", "EU", ""}, {"DL6AA", "7", "CW", "|DL", "EU", ""}},
      {{"DL7AA", "21|UR", "CW", "", "EU", ""}, {"DL8AA", "21", "CW", "UR|", "EU", ""}},
  };
  int dxcc = 0;
  for (const auto& c : cases) {
    EXPECT_GT(Add(c.a), 0);
    EXPECT_GT(Add(c.b), 0);
    dxcc += 2;
    EXPECT_EQ(Cell(4, 7), std::to_string(dxcc)) << c.a.band << " / " << c.b.prefix;
  }
  EXPECT_EQ(Cell(4, 4), "1");  // band "14" holds only its own prefix
  // Letter case still makes no second multiplier, in either part.
  Add({"DL9AA", "14", "CW", "x|ur", "EU", ""});
  Add({"DL9AB", "14|x", "CW", "ur", "EU", ""});
  EXPECT_EQ(Cell(4, 7), std::to_string(dxcc));
}

TEST_F(Registration, TotalsAndScoreLineOverAllBands) {
  // Bands without a row, a band with a trailing blank and an empty band count in the totals only.
  Add({"UT1AA", "14", "CW", "UR", "EU", "599 UR01"});  // 1
  Add({"DL1AA", "10", "CW", "DL", "EU", ""});          // 2
  Add({"DL1AA", "18", "CW", "DL", "EU", ""});          // 2
  Add({"JA1AA", "24", "CW", "JA", "AS", "599 UR02"});  // 5
  Add({"JA1AA", "14 ", "CW", "JA", "AS", ""});         // 5
  Add({"JA1AA", "", "CW", "JA", "AS", ""});            // 5
  EXPECT_EQ(Row(4), (std::vector<std::string>{"1", "1", "1", "1"}));
  EXPECT_EQ(Row(7), (std::vector<std::string>{"6", "20", "2", "6"}));
  EXPECT_EQ(ScoreLine(), "Score: 20*(2+6)=160");
  EXPECT_EQ(fmMainForm->FStatistics().Count(), 6);
  EXPECT_EQ(fmMainForm->FDxccKeys().Texts().back(), "|JA|");
  // Rows of contest bands without a statistic keep their text (blank after the show's run).
  for (int r : {1, 2, 3, 5, 6}) EXPECT_EQ(Row(r), (std::vector<std::string>{"", "", "", ""})) << r;
}

TEST_F(Registration, DuplicateStillRewritesTheGrid) {
  const Qso q{"UT1AA", "14", "CW", "UR", "EU", ""};
  Add(q);
  fmMainForm->StringGrid1.SetCell(1, 4, "stale");
  fmMainForm->Label1.SetCaption("stale");
  EXPECT_EQ(Add(q), -1);
  EXPECT_EQ(Cell(1, 4), "1");
  EXPECT_EQ(ScoreLine(), "Score: 1*(0+1)=1");
}

TEST(ScoreLineText, UsesSixtyFourBitsAndTheFixedPieces) {
  const struct {
    Totals t;
    const char* line;
  } cases[] = {
      {{0, 0, 0, 0}, "Score: 0*(0+0)=0"},
      {{5, 12, 3, 4}, "Score: 12*(3+4)=84"},
      {{1, 2000000000, 25, 300}, "Score: 2000000000*(25+300)=650000000000"},  // would wrap in 32 bits
  };
  for (const auto& c : cases) EXPECT_EQ(ScoreLine(c.t), c.line);
}

}  // namespace
}  // namespace vdx::test
