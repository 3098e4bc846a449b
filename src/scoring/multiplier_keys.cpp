#include "scoring/multiplier_keys.h"

namespace vdx {

namespace {
// The folded band's length, a colon, the folded band and the folded value: the length tells
// where the band ends, so two different pairs never give one text.
Text IndexText(std::string_view band, std::string_view value) {
  const Text b = FoldCaseLocale(band);
  Text key = IntToText(static_cast<long long>(b.size()));
  key.append(":").append(b).append(FoldCaseLocale(value));
  return key;
}
}  // namespace

bool TMultiplierKeys::AddIfAbsent(std::string_view band, std::string_view value) {
  if (!index_.try_emplace(IndexText(band, value), Count()).second) return false;
  try {
    items_.push_back({Text(band), Text(value)});
  } catch (...) {
    index_.erase(IndexText(band, value));  // no index entry without its key
    throw;
  }
  return true;
}

bool TMultiplierKeys::ContainsExactly(std::string_view band, std::string_view value) const {
  // The one key equal ignoring case is the only one that can hold these bytes.
  const auto it = index_.find(IndexText(band, value));
  if (it == index_.end()) return false;
  const TMultiplierKey& k = items_[static_cast<size_t>(it->second)];
  return k.Band == band && k.Value == value;
}

void TMultiplierKeys::Clear() {
  items_.clear();
  index_.clear();
}

std::vector<Text> TMultiplierKeys::Texts() const {
  std::vector<Text> out;
  out.reserve(items_.size());
  for (const TMultiplierKey& k : items_) out.push_back(k.Joined());
  return out;
}

}  // namespace vdx
