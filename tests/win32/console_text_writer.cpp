// Writes UTF-8 to standard output and error as the programs do, through a ConsoleText, in pieces
// that cut characters apart, with bytes that are no UTF-8 among them.
// First line on stderr, before the ConsoleText: "code page N" of the console (0: none).
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "support/console_text.h"

namespace {
void Piece(std::FILE* f, const char* bytes) {
  std::fwrite(bytes, 1, std::strlen(bytes), f);
  std::fflush(f);
  Sleep(20);  // the reader sees each piece apart
}
}  // namespace

int main() {
  std::fprintf(stderr, "code page %u\n", GetConsoleOutputCP());
  std::fflush(stderr);
  const vdx::support::ConsoleText console;
  // "C:\Логи\нет.adi" with letters cut between their two bytes, then "€" cut after one and after
  // two of its three bytes.
  Piece(stdout, "C:\\\xD0");
  Piece(stdout, "\x9B\xD0\xBE\xD0\xB3\xD0");
  Piece(stdout, "\xB8\\\xD0\xBD\xD0\xB5\xD1\x82.adi\n");
  Piece(stderr, "error: \xE2\x82");
  Piece(stderr, "\xAC \xE2");
  Piece(stderr, "\x82");
  Piece(stderr, "\xAC\n");
  // No UTF-8: a lone continuation byte, a cp1251 letter, a sequence that never ends.
  Piece(stdout, "bad \x80 \xC0\xE0 end\n");
  std::printf("printf %s\n", "\xCE\xB1\xCE\xB2\xCE\xB3");
  Piece(stdout, "last \xE2\x82");
  return 0;
}
