#include "support/console_text.h"

#include <utility>

namespace vdx::support {

namespace {
// The bytes of the sequence a lead byte begins; 1 for a byte that begins none.
size_t SequenceLength(unsigned char b) {
  if (b >= 0xC2 && b <= 0xDF) return 2;
  if (b >= 0xE0 && b <= 0xEF) return 3;
  if (b >= 0xF0 && b <= 0xF4) return 4;
  return 1;
}
bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }
}  // namespace

std::string Utf8Pieces::Take(std::string_view piece) {
  std::string text = std::move(carry_);
  carry_.clear();
  text.append(piece);
  // Back over at most three continuation bytes to the lead byte of the last character.
  size_t start = text.size();
  while (start > 0 && text.size() - start < 3 && IsContinuation(static_cast<unsigned char>(text[start - 1]))) --start;
  if (start > 0) {
    const size_t lead = start - 1;
    if (text.size() - lead < SequenceLength(static_cast<unsigned char>(text[lead]))) {
      carry_ = text.substr(lead);
      text.resize(lead);
    }
  }
  return text;
}

std::string Utf8Pieces::Rest() { return std::exchange(carry_, std::string()); }

}  // namespace vdx::support
