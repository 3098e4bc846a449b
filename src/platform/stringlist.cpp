/*
 * Appends texts while first_ records where each folded text first appeared.
 */
#include "platform/stringlist.h"

namespace vdx {

void TStringList::Add(Text s) {
  // Count() before the push is the new entry's index; a duplicate keeps the earlier one.
  first_.try_emplace(FoldCaseLocale(s), Count());
  items_.push_back(std::move(s));
}

bool TStringList::AddIfAbsent(Text s) {
  if (!first_.try_emplace(FoldCaseLocale(s), Count()).second) return false;
  items_.push_back(std::move(s));
  return true;
}

void TStringList::Clear() {
  items_.clear();
  first_.clear();
}

}  // namespace vdx
