#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/lines.h"
#include "base/text.h"
#include "check/log_file.h"
#include "logs/cabrillo_reader.h"

namespace vdx {
namespace {

std::vector<std::string> LinesOf(std::string_view text) {
  std::vector<std::string> out;
  LineReader reader(text);
  for (std::string_view line; reader.Next(line);) out.emplace_back(line);
  return out;
}

TEST(LineReader, EndsLinesAtLfCrLfAndLoneCr) {
  using L = std::vector<std::string>;
  const struct {
    const char* text;
    L lines;
  } cases[] = {
      {"a\nb\n", L{"a", "b"}},        // a break at the very end adds no empty line
      {"a\r\nb\r\n", L{"a", "b"}},    // CR LF is one break
      {"a\rb\r", L{"a", "b"}},        // lone CR
      {"a\r\rb", L{"a", "", "b"}},    // two lone CRs: an empty line between
      {"a\n\r\nb", L{"a", "", "b"}},  // LF then CR LF
      {"a", L{"a"}},                  // a last line without a break counts
      {"\n", L{""}},                  // only a break: one empty line
      {"", L{}},
  };
  for (const auto& c : cases) EXPECT_EQ(LinesOf(c.text), c.lines) << "text '" << c.text << "'";
  LineReader reader("x\r\ny\rz");
  std::string_view line;
  while (reader.Next(line)) {
  }
  EXPECT_EQ(reader.Number(), 3);
}

TEST(BoundedNumber, TakesDigitsOnlyUpToTheBound) {
  const struct {
    const char* text;
    size_t max;
    std::optional<long long> value;
  } cases[] = {
      {"5", 4, 5},
      {"0300", 4, 300},
      {"12345", 4, std::nullopt},  // one digit too many
      {"", 4, std::nullopt},
      {"-1", 4, std::nullopt},
      {"+1", 4, std::nullopt},  // no sign
      {" 1", 4, std::nullopt},
      {"1 ", 4, std::nullopt},
      {"1e3", 4, std::nullopt},
      {"999999999999999999", 18, 999999999999999999},
      {"1234567890123456789", 19, std::nullopt},  // no wrap
  };
  for (const auto& c : cases) EXPECT_EQ(BoundedNumber(c.text, c.max), c.value) << "'" << c.text << "' max " << c.max;
}

// The header is read once, with the QSOs, whatever the line ends: the check's category of a
// CR-only log is its header's, not UNKNOWN.
TEST(CabrilloHeader, IsCarriedOnTheReadLogForEveryLineEnd) {
  const std::string lines[] = {
      "START-OF-LOG: 3.0",  "CALLSIGN: UT0ZZ",   "CATEGORY-OPERATOR: single-op",
      "CATEGORY-BAND: 14M", "CATEGORY-MODE: CW", "QSO: 14000 CW 2026-12-19 1200 UT0ZZ 599 UR05 DL1ZZZ 599 001",
      "CATEGORY-MODE: SSB",  // after the first QSO line: no header
      "END-OF-LOG:"};
  for (const std::string eol : {"\n", "\r\n", "\r"}) {
    std::string text;
    for (const std::string& l : lines) text += l + eol;
    const logs::LogRead read = logs::ReadCabrillo(text);
    ASSERT_EQ(read.Qsos.size(), 1u);
    ASSERT_EQ(read.Header.size(), 5u);
    EXPECT_EQ(read.Header[2].Line, 3);
    EXPECT_EQ(read.Header[2].Tag, "CATEGORY-OPERATOR");
    EXPECT_EQ(read.HeaderValue("CATEGORY-MODE"), "CW");
    EXPECT_EQ(check::CategoryOf(read), "SINGLE-OP 14M CW");
  }
  EXPECT_EQ(check::CategoryOf(logs::LogRead{}), "UNKNOWN");
}

}  // namespace
}  // namespace vdx
