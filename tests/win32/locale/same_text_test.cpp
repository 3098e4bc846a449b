// One rule for "equal ignoring case" under the user's locale, tried on the texts where a plain
// upper-casing and the locale disagree: a soft hyphen the locale ignores, a sharp s it expands,
// the upper and lower case of letters outside ASCII. For every pair the three lookups that
// ignore case answer alike: the multiplier key lists, the list-file lookup and the log query's
// column lookup (on a real SQLite table through the ODBC driver).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "log_database.h"
#include "base/errors.h"
#include "logdb/logquery.h"
#include "base/stringlist.h"
#include "base/text.h"
#include "domfile/dom_list.h"
#include "scoring/multiplier_keys.h"

namespace vdxtest {
namespace {

struct Pair {
  const char* a;
  const char* b;
  bool same;
  const char* what;
};

// The pairs of each ANSI code page, by what the locale says of them.
const std::vector<Pair> kCp1252 = {
    {"UR05", "ur05", true, "ASCII letters"},
    {"AB",
     "A\xAD"
     "B",
     true, "soft hyphen, ignored by the locale"},
    {"STRA\xDF"
     "E",
     "STRASSE", true, "sharp s against ss"},
    {"\xC0\xC6", "\xE0\xE6", true, "A grave and AE in both cases"},
    {"\x8A", "\x9A", true, "S caron in both cases"},
    {"A-B", "AB", false, "a hyphen counts"},
    {"\xE9", "E", false, "an accent counts"},
};
const std::vector<Pair> kCp1251 = {
    {"AB",
     "A\xAD"
     "B",
     true, "soft hyphen, ignored by the locale"},
    {"\xC0\xC1\xC2", "\xE0\xE1\xE2", true, "Cyrillic A, BE, VE in both cases"},
    {"\xA8", "\xB8", true, "Cyrillic IO in both cases"},
    {"\xDF", "\xFF", true, "Cyrillic YA in both cases"},
    {"\xC0", "A", false, "Cyrillic A against Latin A"},
    {"\xDF", "SS", false, "Cyrillic YA is no sharp s here"},
};

class SameText : public testing::Test {
 protected:
  void Check(UINT page, const std::vector<Pair>& pairs) {
    ASSERT_EQ(GetACP(), page) << "the case runs under the wrong locale";
    for (const Pair& p : pairs) {
      SCOPED_TRACE(p.what);
      // The rule itself, and the system's own comparison.
      EXPECT_EQ(vdx::SameTextLocale(p.a, p.b), p.same);
      EXPECT_EQ(CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, p.a, -1, p.b, -1) == CSTR_EQUAL, p.same);
      // Multiplier keys: the second is a new key only when the texts differ.
      vdx::TMultiplierKeys keys;
      ASSERT_TRUE(keys.AddIfAbsent("14", p.a));
      EXPECT_EQ(keys.AddIfAbsent("14", p.b), !p.same);
      // The list file: a line named by one text, looked up by the other.
      vdx::TStringList lines;
      lines.Add(std::string(p.a) + "=UR05 Kyivska");
      EXPECT_EQ(vdx::LookupDomValue(lines, p.b), p.same ? "UR05 Kyivska" : "");
      // The log query: a column named by one text, found by the other.
      EXPECT_EQ(ColumnFound(p.a, p.b), p.same);
    }
  }

  bool ColumnFound(const std::string& column, const std::string& lookup) {
    const std::string sql = "CREATE TABLE \"T\" (\"" + column + "\" TEXT); INSERT INTO \"T\" VALUES ('x')";
    if (!db_.Exec("DROP TABLE IF EXISTS \"T\"") || !db_.Exec(sql)) {
      ADD_FAILURE() << db_.Error();
      return false;
    }
    vdx::TLogQuery query(nullptr, "LogQuery");
    query.SetConnection(db_.Handle());
    query.SetSelectAllOrderedBy("T", column);
    query.Open();
    try {
      return query.FieldView(query.FieldIndex(lookup)) == "x";
    } catch (const vdx::EDatabaseError&) {
      return false;
    }
  }

  LogDatabase db_{LogDatabase::PathFor(testing::UnitTest::GetInstance()->current_test_info()->name())};
};

TEST_F(SameText, CodePage1252) { Check(1252, kCp1252); }

TEST_F(SameText, CodePage1251) { Check(1251, kCp1251); }

}  // namespace
}  // namespace vdxtest
