// The native build's "equal ignoring case" for texts in a Windows code page: its tables are the
// C library's own, and it answers the pairs as Windows' user locale does (the same pairs are
// asserted under Wine against Windows' comparison, together with every text of one and two
// bytes).
#include <iconv.h>
#include <locale.h>
#include <wctype.h>

#include <gtest/gtest.h>

#include <string>

#include "base/code_page.h"
#include "base/code_page_tables.h"
#include "base/stringlist.h"
#include "base/text.h"
#include "domfile/dom_list.h"
#include "scoring/multiplier_keys.h"
#include "support/text_pairs.h"

namespace vdx {
namespace {

// The code point that the C library's iconv reads for one byte of a page; 0 when it reads none.
char32_t IconvChar(unsigned page, unsigned char byte) {
  const iconv_t cd = iconv_open("UTF-32LE", ("CP" + std::to_string(page)).c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    ADD_FAILURE() << "iconv knows no CP" << page;
    return 0;
  }
  char in[1] = {static_cast<char>(byte)};
  unsigned char out[8] = {};
  char* ip = in;
  char* op = reinterpret_cast<char*>(out);
  size_t il = 1, ol = sizeof out;
  const size_t r = iconv(cd, &ip, &il, &op, &ol);
  iconv_close(cd);
  if (r == static_cast<size_t>(-1) || ol != 4) return 0;
  return static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
}

TEST(CodePage, TablesAreTheCLibrarysIconvAndCaseTables) {
  const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  ASSERT_NE(utf8, static_cast<locale_t>(nullptr));
  ASSERT_EQ(KnownCodePages(), (std::vector<unsigned>{1251, 1252}));
  for (const detail::CodePageTable& t : detail::kCodePages) {
    for (unsigned b = 1; b < 256; ++b) {
      SCOPED_TRACE("CP" + std::to_string(t.page) + " byte " + std::to_string(b));
      const char32_t ch = IconvChar(t.page, static_cast<unsigned char>(b));
      // A byte the page leaves undefined is the control character of its number, as Windows reads it.
      EXPECT_EQ(t.bytes[b].ch, ch != 0 ? ch : b);
      EXPECT_EQ(t.bytes[b].upper, static_cast<char32_t>(towupper_l(static_cast<wint_t>(t.bytes[b].ch), utf8)));
    }
  }
  freelocale(utf8);
}

TEST(CodePage, PairsCompareAsWindowsUserLocaleDoes) {
  EXPECT_EQ(SelectedCodePage(), 1252u) << "the page until one is chosen";
  for (const support::CodePagePairs& page : support::TextPairsByCodePage()) {
    Text why;
    ASSERT_TRUE(SelectCodePage(page.page, why)) << why;
    for (const support::TextPair& p : page.pairs) {
      SCOPED_TRACE("CP" + std::to_string(page.page) + ": " + p.what);
      EXPECT_EQ(SameLocaleIgnoringCase(p.a, p.b), p.same);
      EXPECT_EQ(FoldCaseLocale(p.a) == FoldCaseLocale(p.b), p.same);
      // The multiplier keys and the list-file lookup, which index texts by their folds.
      TMultiplierKeys keys;
      ASSERT_TRUE(keys.AddIfAbsent("14", p.a));
      EXPECT_EQ(keys.AddIfAbsent("14", p.b), !p.same);
      TStringList lines;
      lines.Add(std::string(p.a) + "=UR05 Kyivska");
      EXPECT_EQ(LookupDomValue(lines, p.b), p.same ? "UR05 Kyivska" : "");
    }
  }
  Text why;
  EXPECT_TRUE(SelectCodePage(1252, why));
}

TEST(CodePage, OnlyAKnownPageCanBeSelected) {
  Text why;
  for (const unsigned page : {0u, 437u, 1250u, 65001u}) {
    EXPECT_FALSE(SelectCodePage(page, why)) << page;
    EXPECT_EQ(why, "code page " + std::to_string(page) + " is not one of 1251 1252");
  }
  EXPECT_EQ(SelectedCodePage(), 1252u);
}

}  // namespace
}  // namespace vdx
