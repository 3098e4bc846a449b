#pragma once
// An ordered list of texts, unsorted, duplicates allowed, appended at the end: the lines of the
// domestic multiplier list, read in order.
#include <string>
#include <vector>

#include "base/text.h"

namespace vdx {

class TStringList {
 public:
  void Add(Text s) { items_.push_back(std::move(s)); }
  void Clear() { items_.clear(); }
  int Count() const { return static_cast<int>(items_.size()); }
  const Text& operator[](int i) const { return items_.at(static_cast<size_t>(i)); }
  const std::vector<Text>& Items() const { return items_; }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::vector<Text> items_;
};

}  // namespace vdx
