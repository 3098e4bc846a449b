#pragma once
// Texts put into the files the programs write, each file kind quoting what it must, so that no
// byte a log holds can change a file's structure: CSV cells, JSON strings, HTML text.
//
// A log's texts are UTF-8 or in the Windows code page of the logger that wrote them: the log-text
// functions give them as UTF-8 by the rule of base/code_page.h (what reads as UTF-8 stays, any
// other byte is read in LogCodePage(), a character no text should hold is U+FFFD), whatever the
// bytes.
#include <cstddef>
#include <string_view>
#include <vector>

#include "base/text.h"

namespace vdx {

// A text as one CSV cell: quoted, with its quotes doubled, when it holds a comma, quote or line
// break. A text a spreadsheet would run as a formula (one that starts with = + - @, a tab or a
// CR) is quoted and given a leading apostrophe, the mark spreadsheets take for "this is text".
// For texts only: a number the program writes itself goes as it is, so that -60 stays a number.
// The bytes are written as they are.
void AppendCsvText(Text& out, std::string_view s);
Text CsvText(std::string_view s);
// One CSV record read from text at pos (moved past it): cells split at commas, a quoted cell may
// hold commas, line breaks and "" for a quote; the record ends at a line break outside quotes
// (LF, CR LF or a lone CR) or at the text's end. Cells come as written (an apostrophe that marked a
// formula stays).
std::vector<Text> ReadCsvRecord(std::string_view text, std::size_t& pos);
// The cells of one line of CSV.
std::vector<Text> CsvCells(std::string_view line);
// A log's text as a CSV cell, by the rule above, in UTF-8.
Text CsvField(std::string_view s);
void AppendCsvField(Text& out, std::string_view s);
// A log's text as a JSON string with its quotes: control bytes and DEL as \u escapes, the code
// page's characters as \u escapes, UTF-8 kept.
Text JsonString(std::string_view s);
// A message's text for the terminal: whatever bytes of a log, a file name or an argument it
// quotes, it is one line, and no control byte of it reaches the terminal (an escape sequence in a
// CALLSIGN line would recolour or rewrite the screen): a line break, tab or other control byte
// (and DEL) written as its C escape ("\n", "\x1b"), a C1 control too, in UTF-8 ("\xc2\x9b") or
// as a byte of a code page ("\x9b"); every other byte, UTF-8 included, as it is.
Text OneLine(std::string_view text);
// A log's text as HTML text or attribute value: & < > " ' as entities, the code page's
// characters as character references, control bytes other than tab and line breaks as U+FFFD.
Text HtmlText(std::string_view s);

}  // namespace vdx
