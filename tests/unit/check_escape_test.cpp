// Texts from logs as the check's files hold them: file names from callsigns of any length, CSV
// cells a spreadsheet would run, and the characters no text should hold.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "base/code_page.h"
#include "base/escape.h"
#include "base/escape.h"
#include "check/file_names.h"

namespace vdx::check {
namespace {

// A file name as SafeFileName promises it: bounded, of capital letters, digits, '-', '_', '~'
// and whole %XX escapes only.
void ExpectSafe(const Text& name) {
  EXPECT_LE(name.size(), kMaxFileName) << name;
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (c == '%') {
      ASSERT_LE(i + 2, name.size() - 1) << "an escape cut short: " << name;
      EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(name[i + 1])) &&
                  std::isxdigit(static_cast<unsigned char>(name[i + 2])))
          << name;
      i += 2;
    } else {
      EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '~') << name;
    }
  }
}

TEST(SafeFileName, LongCallsAreBoundedAndStayApart) {
  const std::string z248(248, 'Z');
  std::string cyrillic;
  for (int i = 0; i < 42; ++i) cyrillic += "\xD0\x96";  // 42 two-byte letters: 252 bytes escaped
  struct Case {
    std::string call, name;  // name empty: a long one, hashed
  };
  const Case cases[] = {
      {"UT0ZZ", "UT0ZZ"},
      {"DL1ZZZ/QRP", "DL1ZZZ_QRP"},
      {"CON", "%43ON"},
      {"", "%"},
      {std::string(80, 'A'), std::string(80, 'A')},  // as long as a name may be: kept
      {std::string(81, 'A'), ""},
      {"DL" + z248 + "A", ""},  // 251 characters
      {"DL" + z248 + "B", ""},  // ... differing from the one before in the last only
      {"DL" + z248 + "AB", ""},
      {cyrillic, ""},
      {cyrillic + "\xD0\x97", ""},
      {std::string(60, 'A') + std::string(40, '.'), ""},  // the cut falls after an escape ('.' is %2E)
      {std::string(61, 'A') + std::string(40, '.'), ""},  // ... and inside it, at each place
      {std::string(62, 'A') + std::string(40, '.'), ""},
      {std::string(63, 'A') + std::string(40, '.'), ""},
  };
  std::set<Text> names;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    const Text name = SafeFileName(c.call);
    if (!c.call.empty()) ExpectSafe(name);  // "%" alone names the empty callsign
    if (!c.name.empty()) EXPECT_EQ(name, c.name);
    else EXPECT_EQ(name.find('~'), name.size() - 17) << name;
    EXPECT_EQ(SafeFileName(c.call), name) << "the same on every call, for the links";
    names.insert(name);
  }
  EXPECT_EQ(names.size(), std::size(cases));
}

TEST(CsvCell, TextsASpreadsheetWouldRunAreWrittenAsText) {
  struct Case {
    std::string text, cell;
  };
  const Case cases[] = {
      {"UT0ZZ", "UT0ZZ"},
      {"DL1ZZZ/P", "DL1ZZZ/P"},
      {"", ""},
      {"A,B", "\"A,B\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"=HYPERLINK(\"http://x.example/?\"&A1,\"go\")", "\"'=HYPERLINK(\"\"http://x.example/?\"\"&A1,\"\"go\"\")\""},
      {"=1+2", "\"'=1+2\""},
      {"+49", "\"'+49\""},
      {"-60", "\"'-60\""},  // a log's text, not a number of ours
      {"@SUM(A1)", "\"'@SUM(A1)\""},
      {"\tX", "\"'\tX\""},
      {"\rX", "\"'\rX\""},
      {"UT=0", "UT=0"},  // only the first character runs a formula
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CsvText(c.text), c.cell);
    EXPECT_EQ(CsvField(c.text), c.cell) << "the check's cells by the same rule";
  }
}

// cp1252's free bytes are C1 controls to iconv and Windows; a C1 control is no text (HTML refuses
// it even as a reference), whether a code page or UTF-8 brought it.
TEST(LogText, CharactersNoTextHoldsAreTheReplacementCharacter) {
  Text why;
  ASSERT_TRUE(SelectCodePage(1252, why)) << why;
  for (const std::string bytes : {"\x81", "\x8D", "\x8F", "\x90", "\x9D", "\xC2\x90", "\xEF\xBF\xBE"}) {
    SCOPED_TRACE(testing::PrintToString(bytes));
    const std::string s = "DL" + bytes + "Z";
    EXPECT_EQ(HtmlText(s), "DL&#xFFFD;Z");
    EXPECT_EQ(JsonString(s), "\"DL\\ufffdZ\"");
    EXPECT_EQ(CsvField(s), "DL\xEF\xBF\xBDZ");
    EXPECT_EQ(LogTextUtf8(s), "DL\xEF\xBF\xBDZ");
  }
  // The page's letters and good UTF-8 are what they are.
  EXPECT_EQ(LogTextUtf8("\xC4 \xC3\x84 \x80"), "\xC3\x84 \xC3\x84 \xE2\x82\xAC");
  EXPECT_EQ(HtmlText("\xC4 \xC3\x84"), "&#xC4; \xC3\x84");
  ASSERT_TRUE(SelectCodePage(1251, why)) << why;
  EXPECT_EQ(LogTextUtf8("\xC6 \x98"), "\xD0\x96 \xEF\xBF\xBD");  // cp1251 leaves 0x98 free
  ASSERT_TRUE(SelectCodePage(1252, why)) << why;
  // Control bytes and DEL never reach a file raw: the scorer's JSON and the check's alike.
  EXPECT_EQ(JsonString("A\x7F\x01\"\\"), "\"A\\u007f\\u0001\\\"\\\\\"");
  EXPECT_EQ(HtmlText("A\x7F\x01\t"), "A&#xFFFD;&#xFFFD;\t");
}

}  // namespace
}  // namespace vdx::check
