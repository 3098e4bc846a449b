#pragma once
// An entry's category as the organisers rank it: every Cabrillo category tag (operator, band,
// mode, power, assisted, transmitter, overlay), from a Cabrillo 3.0 header's CATEGORY-* lines, a
// Cabrillo 2.0 CATEGORY: line ("SINGLE-OP ALL HIGH"), or the organisers' list for logs without a
// header. Two entries share a category only when every tag agrees: a high-power entry is no
// low-power one, a multi-two no multi-one.
#include <array>
#include <string_view>

#include "base/text.h"
#include "logs/log_record.h"

namespace vdx::check {

enum class CategoryTag : std::uint8_t { Operator, Band, Mode, Power, Assisted, Transmitter, Overlay, Other };
inline constexpr int kCategoryTags = 8;

struct EntryCategory {
  // Upper-case values per CategoryTag; empty where none is given. Other holds the words that are
  // no value of a known tag, so that they still tell categories apart.
  std::array<Text, kCategoryTags> Values;

  const Text& Of(CategoryTag t) const { return Values[static_cast<int>(t)]; }
  Text& Of(CategoryTag t) { return Values[static_cast<int>(t)]; }
  bool Empty() const;
  // A checklog: its QSOs confirm its partners', and it is never ranked.
  bool Checklog() const { return Of(CategoryTag::Operator) == "CHECKLOG"; }
  // What results group and rank by: the values in the tags' order, joined by blanks
  // ("SINGLE-OP ALL CW HIGH ASSISTED"); "CHECKLOG" for every checklog; "UNKNOWN" when empty.
  Text Name() const;
};

// The header's category tags; a CATEGORY: line (Cabrillo 2.0) gives the tags that no CATEGORY-*
// line gives.
EntryCategory CategoryOfHeader(const logs::LogRead& read);
// A category from its words in any order ("SINGLE-OP ALL CW LOW", "MULTI-TWO", "CHECKLOG"), each
// put under the tag whose values hold it; 2.0's joined words (SINGLE-OP-ASSISTED, MULTI-ONE, ...)
// give two tags.
EntryCategory CategoryOfWords(std::string_view words);

// Whether a category text names a checklog: its first word is CHECKLOG.
bool IsChecklogCategory(std::string_view category);

}  // namespace vdx::check
