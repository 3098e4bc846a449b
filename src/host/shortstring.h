#pragma once
// A short string: a 256-byte slot, one length byte (0 to 255) and that many characters.
// Reading ignores the bytes after the text; writing touches only the length byte and the
// characters it writes, so the rest of the slot keeps what was there.
#include <cstdint>
#include <cstring>
#include <string_view>

#include "base/text.h"

namespace vdx {

#pragma pack(push, 1)
struct ShortString {
  std::uint8_t Length;
  char Chars[255];

  Text Get() const { return Text(Chars, Length); }
  std::string_view View() const { return std::string_view(Chars, Length); }
  void Set(std::string_view s) {
    const size_t n = s.size() > 255 ? 255 : s.size();
    Length = static_cast<std::uint8_t>(n);
    if (n != 0) std::memcpy(Chars, s.data(), n);
  }
};
#pragma pack(pop)
static_assert(sizeof(ShortString) == 256);

}  // namespace vdx
