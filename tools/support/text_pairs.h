#pragma once
// Pairs of texts where a plain upper-casing and Windows' user locale disagree, with what the
// locale says of them, for each ANSI code page: asserted against Windows' own comparison under
// Wine and against the native build's rule for the same page.
#include <vector>

namespace vdx::support {

struct TextPair {
  const char* a;
  const char* b;
  bool same;
  const char* what;
};

struct CodePagePairs {
  unsigned page;
  const char* locale;  // a locale whose ANSI code page this is, for Wine
  std::vector<TextPair> pairs;
};

inline const std::vector<CodePagePairs>& TextPairsByCodePage() {
  static const std::vector<CodePagePairs> all = {
      {1252,
       "en_US.UTF-8",
       {
           {"UR05", "ur05", true, "ASCII letters"},
           {"AB", "A\255B", true, "soft hyphen (octal 255), ignored by the locale"},
           {"STRA\337E", "STRASSE", true, "sharp s (octal 337) against ss"},
           {"\xC0\xC6", "\xE0\xE6", true, "A grave and AE in both cases"},
           {"\xC6", "AE", true, "AE against the two letters"},
           {"\xDE", "th", true, "thorn against the two letters"},
           {"\x8A", "\x9A", true, "S caron in both cases"},
           {"\xFF", "\x9F", true, "Y diaeresis in both cases"},
           {"\x88", "^", true, "modifier letter circumflex against the circumflex accent"},
           {"A-B", "AB", false, "a hyphen counts"},
           {"A-B", "AB-", false, "a hyphen counts where it stands"},
           {"A\001B", "AB", false, "a control character counts"},
           {"\xE9", "E", false, "an accent counts"},
           {"\xAA", "A", false, "the feminine ordinal is no a"},
       }},
      {1251,
       "ru_RU.UTF-8",
       {
           {"AB", "A\255B", true, "soft hyphen (octal 255), ignored by the locale"},
           {"\xC0\xC1\xC2", "\xE0\xE1\xE2", true, "Cyrillic A, BE, VE in both cases"},
           {"\xA8", "\xB8", true, "Cyrillic IO in both cases"},
           {"\xDF", "\xFF", true, "Cyrillic YA in both cases"},
           {"\xA5", "\xB4", true, "Ukrainian GHE with upturn in both cases"},
           {"\xC0", "A", false, "Cyrillic A against Latin A"},
           {"\xA8", "\xC5", false, "IO is no IE"},
           {"\xDF", "SS", false, "Cyrillic YA is no sharp s here"},
       }},
  };
  return all;
}

}  // namespace vdx::support
