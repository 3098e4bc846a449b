#include "robot/validation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "claimed_score.h"
#include "robot/moments.h"
#include "robot_test_support.h"

namespace vdx::robot {
namespace {

using test::CabrilloLog;
using test::kHeader;
using test::kQsos;

ContestWindow Window() {
  ContestWindow w;
  w.PeriodStart = *ParseMoment("2026-03-21T12:00");
  w.PeriodEnd = *ParseMoment("2026-03-22T12:00");
  w.Deadline = *ParseMoment("2026-03-29T12:00");
  return w;
}

ValidationContext Context(std::int64_t now = *ParseMoment("2026-03-23T10:00"), bool scoredEntryInForce = false) {
  ValidationContext c;
  c.Now = now;
  c.Score = [](const logs::LogRead& read) { return ClaimedScore(read, test::Countries()); };
  c.InForce = [scoredEntryInForce](const Text&) -> std::optional<EntryInForce> {
    if (!scoredEntryInForce) return std::nullopt;
    return EntryInForce{false, "SINGLE-OP ALL CW"};
  };
  return c;
}

std::string Replace(std::string text, std::string_view from, std::string_view to) {
  const size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Where a message is expected: an error or a warning, its line (-1: any) and a piece of its text.
struct Expect {
  bool Error;
  int Line;
  std::string Says;
};

struct Case {
  const char* Name;
  std::string Log;
  std::vector<Expect> Messages;  // empty: accepted without a message
};

bool Holds(const std::vector<Message>& ms, const Expect& e, const std::string& log) {
  for (const Message& m : ms)
    if ((e.Line < 0 || m.Line == e.Line) && m.What.find(e.Says) != std::string::npos) {
      // The line quoted is the upload's line of that number.
      if (m.Line > 0) {
        size_t at = 0;
        for (int n = 1; n < m.Line; ++n) at = log.find('\n', at) + 1;
        // (a long line quoted cut, with "..." after at most its first 200 bytes, never inside a
        // UTF-8 letter)
        const bool cut = m.Source.ends_with("...");
        const std::string quoted = cut ? m.Source.substr(0, m.Source.size() - 3) : m.Source;
        if (quoted.size() > 200 || log.compare(at, quoted.size(), quoted) != 0) return false;
        if (cut && (static_cast<unsigned char>(log[at + quoted.size()]) & 0xC0) == 0x80) return false;
      }
      return true;
    }
  return false;
}

TEST(RobotValidation, CabrilloCasesGiveTheirMessagesWithTheirLines) {
  const std::string good = CabrilloLog(kHeader, kQsos);
  const std::vector<Case> cases = {
      {"a clean log", good, {}},
      {"a tag one letter off is named",
       Replace(good, "CATEGORY-OPERATOR:", "CATEGORY-OPERATR:"),
       {{false, 4, "CATEGORY-OPERATR: did you mean CATEGORY-OPERATOR?"}, {true, 0, "no CATEGORY-OPERATOR: line"}}},
      {"a value one letter off is named",
       Replace(good, "CATEGORY-BAND: ALL", "CATEGORY-BAND: 20N"),
       {{true, 5, "did you mean 20M?"}}},
      {"a value of no kind", Replace(good, "CATEGORY-MODE: CW", "CATEGORY-MODE: MORSE"), {{true, 6, "none of CW"}}},
      {"another contest", Replace(good, "VONDREL-DX", "CQ-WW-CW"), {{true, 3, "another contest"}}},
      {"the contest by another of its ids", Replace(good, "CONTEST: VONDREL-DX", "CONTEST: Vondrel DX Contest"), {}},
      {"the contest misspelt",
       Replace(good, "VONDREL-DX", "VONDREL-DZ"),
       {{true, 3, "CONTEST: 'VONDREL-DZ'; did you mean VONDREL-DX?"}}},
      {"a callsign of no form", Replace(good, "CALLSIGN: UT0ZZ", "CALLSIGN: 599"), {{true, 2, "callsign's form"}}},
      {"a QSO line that cannot be read",
       Replace(good, "QSO:  7012 CW 2026-03-21 1400 UT0ZZ 599 UR05 UR5ZZZ 599 UR07",
               "QSO:  7012 CW 2026-03-21 1400 UT0ZZ 599"),
       {{true, 9, "cannot be read"}}},
      {"a date outside the period warns",
       Replace(good, "2026-03-22 0100", "2026-03-22 1300"),
       {{false, 10, "outside the contest period"}}},
      {"every date outside the period is one warning: a clock a year off",
       CabrilloLog(kHeader,
                   "QSO: 14025 CW 2025-03-21 1300 UT0ZZ 599 UR05 DL1ZZZ 599 001\n"
                   "QSO: 14026 CW 2025-03-21 1301 UT0ZZ 599 UR05 DL2ZZZ 599 002\n"),
       {{false, 0, "every QSO is outside the contest period: is the log's clock set to another day or year?"}}},
      {"a single band log with a QSO on another band",
       Replace(good, "CATEGORY-BAND: ALL", "CATEGORY-BAND: 20M"),
       {{true, 9, "on 7 MHz in a log of CATEGORY-BAND: 20M"}, {true, 10, "on 21 MHz"}}},
      {"a CW log with an SSB QSO",
       Replace(good, "QSO: 21030 CW", "QSO: 21230 PH"),
       {{true, 10, "a QSO in SSB in a log of CATEGORY-MODE: CW"}}},
      {"a long line of UTF-8 letters is quoted cut before a letter",
       Replace(
           good, "EMAIL:",
           "NAMEX: " + std::string(101, ' ') +
               [] {
                 std::string euros;
                 for (int i = 0; i < 100; ++i) euros += "\xE2\x82\xAC";
                 return euros;
               }() +
               "\nEMAIL:"),
       {{false, 7, "NAMEX: did you mean NAME?"}}},
      {"a claimed score that differs warns",
       Replace(good, "EMAIL:", "CLAIMED-SCORE: 12345\nEMAIL:"),
       {{false, 7, "CLAIMED-SCORE: 12345, but the log scores"}}},
      {"a claimed score written with thousands separators is that number",
       Replace(good, "EMAIL:", "CLAIMED-SCORE: 12,345\nEMAIL:"),
       {{false, 7, "CLAIMED-SCORE: 12,345, but the log scores"}}},
      {"a claimed score that is no number warns, and changes nothing",
       Replace(good, "EMAIL:", "CLAIMED-SCORE: about 5000\nEMAIL:"),
       {{false, 7, "CLAIMED-SCORE: 'about 5000' is no whole number; ignored"}}},
      {"a log cut short", good.substr(0, good.find("END-OF-LOG")), {{true, 0, "no END-OF-LOG"}}},
      {"an unknown X- tag is a logger's own", Replace(good, "EMAIL:", "X-LOGGER-ID: 7\nEMAIL:"), {}},
      {"an unknown tag warns", Replace(good, "EMAIL:", "HAT-SIZE: 7\nEMAIL:"), {{false, 7, "not a Cabrillo tag"}}},
      {"no email", Replace(good, "EMAIL: ut0zz@example.org\n", ""), {{true, 0, "no email address"}}},
      {"a line that is no tag warns",
       Replace(good, "END-OF-LOG:", "hello there\nEND-OF-LOG:"),
       {{false, 11, "not a Cabrillo line"}}},
      {"a line too long refuses",
       Replace(good, "EMAIL:", "SOAPBOX: " + std::string(5000, 'x') + "\nEMAIL:"),
       {{true, 7, "longer than"}}},
      {"Cabrillo 2.0 with CATEGORY:",
       "START-OF-LOG: 2.0\nCALLSIGN: UT0ZZ\nCONTEST: VONDREL-DX\nCATEGORY: SINGLE-OP ALL LOW CW\n"
       "EMAIL: ut0zz@example.org\n" +
           std::string(kQsos) + "END-OF-LOG:\n",
       {}},
      {"a binary file", std::string("SQLite format 3\0\0\0", 18), {{true, 0, "binary data"}}},
      {"a log saved as UTF-16 is named so",
       [&] {
         std::string wide = "\xFF\xFE";
         for (const char c : good) wide += std::string{c, '\0'};
         return wide;
       }(),
       {{true, 0, "UTF-16 (Unicode): save the log as UTF-8"}}},
      {"no log at all", "hello\nworld\n", {{true, 1, "neither a Cabrillo log"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const Verdict v = Validate({c.Log, "", "", {}}, Window(), Context());
    for (const Expect& e : c.Messages)
      EXPECT_TRUE(Holds(e.Error ? v.Errors : v.Warnings, e, c.Log)) << (e.Error ? "error " : "warning ") << e.Says;
    const bool refused = std::any_of(c.Messages.begin(), c.Messages.end(), [](const Expect& e) { return e.Error; });
    EXPECT_EQ(v.Accepted(), !refused);
    if (c.Messages.empty()) {
      EXPECT_TRUE(v.Warnings.empty()) << v.Warnings.front().What;
    }
  }
}

TEST(RobotValidation, AcceptedLogCarriesCallCategoryQsosAndTheScorersScore) {
  const std::string log = CabrilloLog(kHeader, kQsos);
  const Verdict v = Validate({log, "", "", {}}, Window(), Context());
  ASSERT_TRUE(v.Accepted());
  EXPECT_EQ(v.Call, "UT0ZZ");
  EXPECT_EQ(v.Category, "SINGLE-OP ALL CW");
  EXPECT_EQ(v.Email, "ut0zz@example.org");
  EXPECT_EQ(v.Qsos, 3);
  EXPECT_GT(v.ClaimedScore, 0);
  EXPECT_FALSE(v.Checklog);
  EXPECT_TRUE(v.Cabrillo.empty());
}

TEST(RobotValidation, AfterTheDeadlineALogIsAChecklogOnly) {
  const std::string log = CabrilloLog(kHeader, kQsos);
  const Verdict v = Validate({log, "", "", {}}, Window(), Context(*ParseMoment("2026-03-29T12:01")));
  ASSERT_TRUE(v.Accepted());
  EXPECT_TRUE(v.Checklog);
  EXPECT_TRUE(v.Late);
  EXPECT_EQ(v.Category, "CHECKLOG");
  ASSERT_FALSE(v.Warnings.empty());
  EXPECT_NE(v.Warnings.back().What.find("after the deadline"), std::string::npos);
}

TEST(RobotValidation, AChecklogReplacingAScoredEntryWarns) {
  const std::string log = Replace(CabrilloLog(kHeader, kQsos), "SINGLE-OP", "CHECKLOG");
  const Verdict replacing = Validate({log, "", "", {}}, Window(), Context(*ParseMoment("2026-03-23T10:00"), true));
  ASSERT_TRUE(replacing.Accepted());
  ASSERT_EQ(replacing.Warnings.size(), 1u);
  EXPECT_NE(replacing.Warnings[0].What.find("replaces the scored entry of UT0ZZ"), std::string::npos);
  EXPECT_TRUE(Validate({log, "", "", {}}, Window(), Context()).Warnings.empty());
}

TEST(RobotValidation, AdifBecomesCabrilloWithTheFormsCallAndCategory) {
  const std::string adif =
      "made by hand <EOH>\n"
      "<CALL:6>DL1ZZZ <BAND:3>20m <MODE:2>CW <QSO_DATE:8>20260321 <TIME_ON:4>1300 <SRX:3>001 <EOR>\n"
      "<CALL:6>UR5ZZZ <BAND:3>40m <MODE:2>CW <QSO_DATE:8>20260321 <TIME_ON:4>1400 <SRX_STRING:4>UR07 <EOR>\n";
  const Verdict v = Validate({adif,
                              "ut0zz@example.org",
                              "ut0zz",
                              {{"category-operator", "SINGLE-OP"}, {"category-band", "ALL"}, {"category-mode", "CW"}}},
                             Window(), Context());
  ASSERT_TRUE(v.Accepted()) << v.Errors.front().What;
  EXPECT_EQ(v.Call, "UT0ZZ");
  EXPECT_EQ(v.Category, "SINGLE-OP ALL CW");
  EXPECT_EQ(v.Qsos, 2);
  EXPECT_NE(v.Cabrillo.find("CALLSIGN: UT0ZZ"), std::string::npos);
  EXPECT_NE(v.Cabrillo.find("CATEGORY-MODE: CW"), std::string::npos);
  // The Cabrillo made of it passes the same validation with the same score and QSOs.
  const Verdict again = Validate({v.Cabrillo, "", "", {}}, Window(), Context());
  ASSERT_TRUE(again.Accepted()) << again.Errors.front().What;
  EXPECT_EQ(again.Qsos, v.Qsos);
  EXPECT_EQ(again.ClaimedScore, v.ClaimedScore);

  const Verdict noCall = Validate({adif, "ut0zz@example.org", "", {}}, Window(), Context());
  EXPECT_FALSE(noCall.Accepted());
  EXPECT_NE(noCall.Errors.front().What.find("give your callsign"), std::string::npos);
}

TEST(RobotValidation, MessagesAreBoundedWithACountOfTheRest) {
  std::string qsos;
  for (int i = 0; i < 200; ++i) qsos += "QSO: 14025 CW 2026-03-21 1300 UT0ZZ 599\n";
  const Verdict v = Validate({CabrilloLog(kHeader, qsos), "", "", {}}, Window(), Context());
  ASSERT_EQ(v.Errors.size(), kMessageLimit + 1);
  EXPECT_EQ(v.Errors.back().What, "and 150 more of the same kinds, not listed");
}

}  // namespace
}  // namespace vdx::robot
