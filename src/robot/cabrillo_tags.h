#pragma once
// The Cabrillo header tags the robot knows, with the values it takes for this contest, and the
// near miss of a word that is none of them ("CATEGORY-OPERATR" -> CATEGORY-OPERATOR), by edit
// distance: an entrant's typo named is a log fixed in one upload instead of three.
#include <optional>
#include <span>
#include <string_view>

#include "base/text.h"

namespace vdx::robot {

struct TagRule {
  std::string_view Tag;
  // The values it takes, upper-case; empty: any text.
  std::span<const std::string_view> Values;
  bool Required = false;  // in a Cabrillo 3.0 log
};

std::span<const TagRule> CabrilloTags();
// The rule of a tag (upper-case), or nullptr for a tag the robot does not know.
const TagRule* FindTag(std::string_view tag);
// The word of `words` nearest to `word` within an edit distance of 2 (and less than half the
// word's length), or nullopt.
std::optional<std::string_view> NearMiss(std::string_view word, std::span<const std::string_view> words);
// The same among the known tags.
std::optional<std::string_view> NearTag(std::string_view tag);
// Levenshtein distance, ASCII case ignored.
int EditDistance(std::string_view a, std::string_view b);

// The contest band (as the readers name it: "1.8" ... "28") of a CATEGORY-BAND value, or
// nullopt for ALL and for a value that names none.
std::optional<std::string_view> BandOfCategory(std::string_view value);

}  // namespace vdx::robot
