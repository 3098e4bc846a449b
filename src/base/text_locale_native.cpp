// Native stand-in for the user's locale: an ASCII case fold, ordinal otherwise.
#include "base/text.h"

namespace vdx {

namespace {
unsigned char FoldByte(unsigned char c) { return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 32) : c; }
}  // namespace

Text FoldCaseLocale(std::string_view s) { return UpperAscii(s); }

int CompareTextLocale(std::string_view a, std::string_view b) {
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    const unsigned char x = FoldByte(static_cast<unsigned char>(a[i]));
    const unsigned char y = FoldByte(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int CompareStringLocale(std::string_view a, std::string_view b) {
  const int c = CompareTextLocale(a, b);
  return c != 0 ? c : CompareOrdinal(a, b);
}

}  // namespace vdx
