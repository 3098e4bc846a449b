#pragma once
// An ordered list of texts, unsorted, duplicates allowed, appended at the end. Whether an entry
// equals a text when letter case is ignored under the user's locale is answered by a hash of the case-folded text, so it costs the same for ten entries or a million.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/text.h"

namespace vdx {

class TStringList {
 public:
  void Add(Text s);
  // Appends s unless an entry equals it ignoring case; true when it was appended.
  bool AddIfAbsent(Text s);
  void Clear();
  int Count() const { return static_cast<int>(items_.size()); }
  const Text& operator[](int i) const { return items_.at(static_cast<size_t>(i)); }
  const std::vector<Text>& Items() const { return items_; }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::vector<Text> items_;
  std::unordered_map<Text, int> first_;  // folded text -> index of its first entry
};

}  // namespace vdx
