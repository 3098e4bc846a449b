#pragma once
// The lines of a text, for every reader of text files (logs, cty.dat, the domestic list, header
// files): a line ends at LF, at CR LF or at a lone CR (as old Macintosh editors write), a last
// line without a line break counts, and a line break at the very end adds no empty line. Lines
// are views into the text, which must outlive them; nothing is copied.
#include <cstddef>
#include <string_view>

namespace vdx {

class LineReader {
 public:
  explicit LineReader(std::string_view text) : text_(text) {}
  // The next line without its line break; false after the last.
  bool Next(std::string_view& line) {
    if (pos_ >= text_.size()) return false;
    size_t end = text_.find_first_of("\r\n", pos_);
    if (end == std::string_view::npos) end = text_.size();
    line = text_.substr(pos_, end - pos_);
    pos_ = end + (text_.substr(end, 2) == "\r\n" ? 2 : 1);
    ++number_;
    return true;
  }
  // The 1-based number of the line Next gave last (0 before the first).
  int Number() const { return number_; }

 private:
  std::string_view text_;
  size_t pos_ = 0;
  int number_ = 0;
};

}  // namespace vdx
