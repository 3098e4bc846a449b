// UTF-8 in pieces cut anywhere, handed on in whole characters (the text for a Windows console).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/console_text.h"

namespace vdx::support {
namespace {

// "Ло € 😀" and bytes that are no UTF-8: a lone continuation byte, C0, a begun sequence cut by a blank.
const std::string kText = "C:\\\xD0\x9B\xD0\xBE \xE2\x82\xAC \xF0\x9F\x98\x80 \x80\xC0 \xE2\x82 end";

// The positions inside one of the text's characters.
std::vector<size_t> InsideCharacters() {
  std::vector<size_t> inside;
  for (const std::string c : {"\xD0\x9B", "\xD0\xBE", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"})
    for (size_t i = 1; i < c.size(); ++i) inside.push_back(kText.find(c) + i);
  return inside;
}

TEST(Utf8Pieces, EveryCutGivesTheTextWholeAndNoCharacterCutApart) {
  const std::vector<size_t> inside = InsideCharacters();
  for (size_t a = 0; a <= kText.size(); ++a) {
    for (size_t b = a; b <= kText.size(); ++b) {
      SCOPED_TRACE("cut at " + std::to_string(a) + " and " + std::to_string(b));
      Utf8Pieces pieces;
      std::string joined;
      for (const std::string& part : {kText.substr(0, a), kText.substr(a, b - a), kText.substr(b)}) {
        joined += pieces.Take(part);
        EXPECT_EQ(std::count(inside.begin(), inside.end(), joined.size()), 0) << "cut apart after " << joined;
      }
      joined += pieces.Rest();
      EXPECT_EQ(joined, kText);
    }
  }
}

TEST(Utf8Pieces, BeginnerWaitsBytesThatAreNoUtf8DoNot) {
  struct Case {
    std::string piece, out, rest;
  };
  const std::vector<Case> cases = {
      {"ab\xD0", "ab", "\xD0"},
      {"ab\xE2\x82", "ab", "\xE2\x82"},
      {"ab\xF0\x9F\x98", "ab", "\xF0\x9F\x98"},
      {"ab\xF0\x9F\x98\x80", "ab\xF0\x9F\x98\x80", ""},
      {"\x80", "\x80", ""},  // a continuation byte alone
      {"\x80\x80\x80\x80", "\x80\x80\x80\x80", ""},
      {"\xC0", "\xC0", ""},  // begins no sequence
      {"\xF5\x80", "\xF5\x80", ""},
      {"\xE2\x28", "\xE2\x28", ""},  // cut by a byte that continues nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.piece);
    Utf8Pieces pieces;
    EXPECT_EQ(pieces.Take(c.piece), c.out);
    EXPECT_EQ(pieces.Rest(), c.rest);
  }
  Utf8Pieces pieces;
  EXPECT_EQ(pieces.Take("x\xE2\x82"), "x");
  EXPECT_EQ(pieces.Take("y"), "\xE2\x82y") << "a sequence that never ends goes on with the next piece";
}

}  // namespace
}  // namespace vdx::support
