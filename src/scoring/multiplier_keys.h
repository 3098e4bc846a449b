#pragma once
// The worked multipliers of one kind: one key per band text and value (an oblast code, a DXCC
// prefix), in the order in which they were first added. Shown as "band|value|".
//
// A key is the pair itself, never the joined text: band and prefix texts come from the host's log
// and may hold the bar, and joined texts of different pairs can be equal ("14|X" with "UR", "14"
// with "X|UR"). Two keys are the same when both parts are equal ignoring letter case under the
// user's locale. Presence is found through a hash of the case-folded pair, O(1) whatever the
// number of keys.
//
// Costs, for k keys:
//   AddIfAbsent       the locale's fold of both parts (on Windows two sort keys), one hash lookup
//   ContainsExactly   the same fold and lookup, then one comparison of the bytes
//   Clear, Texts      O(k)
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/text.h"

namespace vdx {

struct TMultiplierKey {
  Text Band;
  Text Value;
  // "band|value|"
  Text Joined() const { return Band + "|" + Value + "|"; }
};

class TMultiplierKeys {
 public:
  // Appends the key unless one equal to it ignoring case is there; true when it was appended.
  bool AddIfAbsent(std::string_view band, std::string_view value);
  // True when a key holds exactly these bytes in both parts.
  bool ContainsExactly(std::string_view band, std::string_view value) const;
  void Clear();
  int Count() const { return static_cast<int>(items_.size()); }
  const std::vector<TMultiplierKey>& Items() const { return items_; }
  // Every key as "band|value|", in order.
  std::vector<Text> Texts() const;

 private:
  std::vector<TMultiplierKey> items_;
  std::unordered_map<Text, int> index_;  // folded pair, length-prefixed -> position
};

}  // namespace vdx
