#pragma once
// "Equal ignoring case" as Windows' user locale answers it, for texts in a Windows ANSI code
// page, without Windows: the rule behind the sort keys that LCMapString makes with
// NORM_IGNORECASE, for the characters of the pages known here.
//
// A text's fold is the sequence of its characters' weights, and two texts are equal exactly when
// their folds are. A character's weight is its upper case, except that:
//   - NUL and the soft hyphen weigh nothing: the locale ignores them;
//   - the sharp s, AE, OE and thorn expand to two letters (SS, AE, OE, TH);
//   - the modifier letter circumflex is the circumflex accent.
// Accents, hyphens, apostrophes, dashes and control characters all count, each where it stands.
#include <string_view>
#include <vector>

#include "base/text.h"

namespace vdx {

// The code pages known here, in ascending order.
std::vector<unsigned> KnownCodePages();
bool IsKnownCodePage(unsigned page);
// The Unicode character of a byte in a known code page; 0 for a byte the page leaves free.
char32_t CharOfCodePage(unsigned page, unsigned char byte);
// The length of the UTF-8 sequence that starts s, or 0 when none does (a stray or overlong byte,
// a surrogate, past U+10FFFF): a log's texts are UTF-8 or a code page's bytes, told apart so.
size_t Utf8SequenceLength(std::string_view s);
// A log's texts are UTF-8 or in the Windows code page of the logger that wrote them, and one
// file may mix both: what reads as UTF-8 is UTF-8, any other byte from 0x80 is a character of
// LogCodePage(). Characters no text should hold are U+FFFD: a byte the page leaves free, a C1
// control (what iconv reads for cp1252's free bytes; no page has them as text and HTML refuses
// them, even as references) and a noncharacter, so that every file made of these texts is
// valid UTF-8 that HTML takes as it stands.
//
// The page a log's bytes that are no UTF-8 are read in: the one texts compare in
// (SelectedCodePage), or 1252 when that is no page known here.
unsigned LogCodePage();
struct LogCharacter {
  size_t Bytes = 0;          // how many bytes of the text it takes
  char32_t Replacement = 0;  // 0: its bytes are written as they are; else the character written
};
// The character of a log's text that starts s (s not empty), its bytes read in `page`.
LogCharacter NextLogCharacter(std::string_view s, unsigned page);
// The log's text as UTF-8 (appended to out): bytes below 0x80 and good UTF-8 as they are.
void AppendLogTextUtf8(Text& out, std::string_view s);
Text LogTextUtf8(std::string_view s);
// The fold of a text of a known code page, as UTF-8 of the weights (so that concatenated folds
// of characters never run into one another); the page must be known.
Text FoldCaseCodePage(unsigned page, std::string_view s);

}  // namespace vdx
