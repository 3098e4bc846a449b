#pragma once
// Texts that repeat across a contest's logs (callsigns, exchanges, bands, modes) stored once
// each and named by a small number, so that a QSO line costs a few integers, not texts.
// Interning costs one hash lookup; a text's view stays valid as long as the table lives.
#include <cstdint>
#include <deque>
#include <string_view>
#include <unordered_map>

#include "base/text.h"

namespace vdx::check {

inline constexpr std::uint32_t kNone = UINT32_MAX;

class TextInterner {
 public:
  TextInterner() = default;
  TextInterner(const TextInterner&) = delete;  // the index views the texts of this table
  TextInterner& operator=(const TextInterner&) = delete;
  TextInterner(TextInterner&&) = default;
  TextInterner& operator=(TextInterner&&) = default;

  std::uint32_t Intern(std::string_view s) {
    const auto it = ids_.find(s);
    if (it != ids_.end()) return it->second;
    const std::uint32_t id = static_cast<std::uint32_t>(texts_.size());
    const std::string_view kept = texts_.emplace_back(s);
    ids_.emplace(kept, id);
    return id;
  }
  // kNone when the text was never interned.
  std::uint32_t Find(std::string_view s) const {
    const auto it = ids_.find(s);
    return it == ids_.end() ? kNone : it->second;
  }
  std::string_view operator[](std::uint32_t id) const { return texts_[id]; }
  std::uint32_t Size() const { return static_cast<std::uint32_t>(texts_.size()); }

 private:
  std::deque<Text> texts_;  // a deque never moves its elements, so the views stay valid
  std::unordered_map<std::string_view, std::uint32_t> ids_;
};

}  // namespace vdx::check
