// One rule for "equal ignoring case" under the user's locale, tried on the texts where a plain
// upper-casing and the locale disagree: a soft hyphen the locale ignores, a sharp s it expands,
// the upper and lower case of letters outside ASCII. For every pair the three lookups that
// ignore case answer alike: the multiplier key lists, the list-file lookup and the log query's
// column lookup (on a real SQLite table through the ODBC driver). And the rule that the native
// build applies for the same code page answers as Windows does, on every text of one and two
// bytes.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "log_database.h"
#include "base/errors.h"
#include "logdb/logquery.h"
#include "base/code_page.h"
#include "base/stringlist.h"
#include "base/text.h"
#include "domfile/dom_list.h"
#include "scoring/multiplier_keys.h"
#include "support/text_pairs.h"

namespace vdx::wintest {
namespace {

class SameText : public testing::Test {
 protected:
  static const std::vector<vdx::support::TextPair>& PairsOf(UINT page) {
    for (const auto& p : vdx::support::TextPairsByCodePage())
      if (p.page == page) return p.pairs;
    throw std::logic_error("no pairs for the page");
  }

  void Check(UINT page) {
    ASSERT_EQ(GetACP(), page) << "the case runs under the wrong locale";
    for (const vdx::support::TextPair& p : PairsOf(page)) {
      SCOPED_TRACE(p.what);
      // The rule itself, and the system's own comparison.
      EXPECT_EQ(vdx::SameLocaleIgnoringCase(p.a, p.b), p.same);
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

// Every text of one and two bytes: two texts are equal by the native rule for the page exactly
// when Windows' sort keys with NORM_IGNORECASE are. (Longer texts are concatenations whose
// weights concatenate; the pairs above try some.)
void CheckNativeRule(UINT page) {
  ASSERT_EQ(GetACP(), page) << "the case runs under the wrong locale";
  std::map<std::string, std::string> byKey, byFold;  // each key's first text, each fold's first text
  int texts = 0, mismatches = 0;
  auto one = [&](const std::string& s) {
    ++texts;
    const std::string key = vdx::FoldCaseLocale(s);
    const std::string fold = vdx::FoldCaseCodePage(page, s);
    const std::string& k = byKey.try_emplace(key, s).first->second;
    const std::string& f = byFold.try_emplace(fold, s).first->second;
    // The first text with this key must be the first with this fold, and the other way round.
    if (k != f && ++mismatches <= 20) {
      auto hex = [](const std::string& t) {
        std::string h;
        for (unsigned char c : t) h += "0123456789ABCDEF"[c >> 4], h += "0123456789ABCDEF"[c & 15];
        return h;
      };
      ADD_FAILURE() << "text " << hex(s) << ": Windows equates it with " << hex(k) << ", the native rule with "
                    << hex(f);
    }
  };
  for (int a = 0; a < 256; ++a) {
    one(std::string(1, static_cast<char>(a)));
    for (int b = 0; b < 256; ++b) one(std::string{static_cast<char>(a), static_cast<char>(b)});
  }
  EXPECT_EQ(texts, 256 + 256 * 256);
  EXPECT_EQ(mismatches, 0);
  EXPECT_LT(byKey.size(), static_cast<size_t>(texts)) << "some texts are equal";
}

TEST_F(SameText, CodePage1252) { Check(1252); }

TEST_F(SameText, CodePage1251) { Check(1251); }

TEST(NativeRule, CodePage1252) { CheckNativeRule(1252); }

TEST(NativeRule, CodePage1251) { CheckNativeRule(1251); }

}  // namespace
}  // namespace vdx::wintest
