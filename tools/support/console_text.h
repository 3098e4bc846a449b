#pragma once
// The programs' text on a Windows console. The programs write UTF-8; a console shows bytes in its
// own code page (866, 437, ...), so a path with Cyrillic letters would read "╨Ы╨╛╨│╨╕". While a
// ConsoleText lives, standard output and standard error that are a console get their text as
// UTF-16 through WriteConsoleW; files and pipes get the bytes unchanged. Elsewhere it does nothing.
#include <memory>
#include <string>
#include <string_view>

namespace vdx::support {

// UTF-8 arriving in pieces cut anywhere, handed on in whole characters: a character whose bytes
// are begun but not ended at the end of a piece waits for the next piece. Bytes that are no UTF-8
// never wait (the converter shows them as U+FFFD).
class Utf8Pieces {
 public:
  // The bytes carried from before and `piece`, up to the last whole character.
  std::string Take(std::string_view piece);
  // What still waits when no piece follows.
  std::string Rest();

 private:
  std::string carry_;
};

class ConsoleText {
 public:
  // Must be made before the first output; ends after the last (it flushes both streams).
  ConsoleText();
  ~ConsoleText();
  ConsoleText(const ConsoleText&) = delete;
  ConsoleText& operator=(const ConsoleText&) = delete;

  struct Route;

 private:
  std::unique_ptr<Route> route_;
};

}  // namespace vdx::support
