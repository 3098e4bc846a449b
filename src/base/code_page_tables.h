#pragma once
// The Windows ANSI code pages the portable text rules know: for each byte its Unicode character
// and that character's upper case (one character; Unicode's simple mapping).
#include <span>

namespace vdx::detail {

struct CodePageChar {
  char32_t ch;
  char32_t upper;
};

struct CodePageTable {
  unsigned page;
  CodePageChar bytes[256];
};

extern const std::span<const CodePageTable> kCodePages;

}  // namespace vdx::detail
