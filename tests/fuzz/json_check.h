#pragma once
// A strict reader of one JSON object (RFC 8259, UTF-8 as RFC 3629 has it), for checking output:
// it tells why a text is no such object, and keeps the top level's numbers and the length of its
// "warnings" array.
#include <map>
#include <string>
#include <string_view>

namespace vdx::fuzz {

struct Json {
  std::map<std::string, std::string> numbers;  // top-level members whose value is a number
  int warnings = -1;                           // items of the top-level "warnings" array
  long long Number(const std::string& key) const {
    const auto it = numbers.find(key);
    return it == numbers.end() ? -1 : std::stoll(it->second);
  }
};

class JsonChecker {
 public:
  explicit JsonChecker(std::string_view s) : s_(s) {}

  // Empty when s is one JSON object and a line end; else what is wrong.
  std::string Object(Json& out) {
    Blanks();
    if (Peek() != '{') return Fail("no object");
    ++pos_;
    Blanks();
    if (Peek() == '}') {
      ++pos_;
    } else {
      for (;;) {
        Blanks();
        std::string key;
        if (!String(&key)) return Fail("no member name");
        Blanks();
        if (Peek() != ':') return Fail("no ':'");
        ++pos_;
        Blanks();
        const size_t start = pos_;
        int items = 0;
        if (!Value(&items)) return Fail("no value of " + key);
        const char first = s_[start];
        if (first == '-' || (first >= '0' && first <= '9'))
          out.numbers[key] = std::string(s_.substr(start, pos_ - start));
        if (key == "warnings" && first == '[') out.warnings = items;
        Blanks();
        if (Peek() == ',') {
          ++pos_;
          continue;
        }
        if (Peek() != '}') return Fail("no ',' or '}'");
        ++pos_;
        break;
      }
    }
    if (s_.substr(pos_) != "\n") return Fail("not one line end after the object");
    return {};
  }

 private:
  char Peek() const { return pos_ < s_.size() ? s_[pos_] : '\0'; }
  void Blanks() {
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r')) ++pos_;
  }
  std::string Fail(const std::string& what) const { return what + " at byte " + std::to_string(pos_); }
  bool Literal(std::string_view word) {
    if (s_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    return true;
  }
  static bool Hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

  // One UTF-8 character of a string; false for any malformed sequence.
  bool Utf8() {
    const auto b = [&](size_t i) { return static_cast<unsigned char>(s_[pos_ + i]); };
    const unsigned char c = b(0);
    const size_t n = c < 0x80                ? 1
                     : c >= 0xC2 && c < 0xE0 ? 2
                     : c >= 0xE0 && c < 0xF0 ? 3
                     : c >= 0xF0 && c < 0xF5 ? 4
                                             : 0;
    if (n == 0 || pos_ + n > s_.size()) return false;
    unsigned code = n == 1 ? c : c & (0x7Fu >> n);
    for (size_t i = 1; i < n; ++i) {
      if ((b(i) & 0xC0) != 0x80) return false;
      code = code << 6 | (b(i) & 0x3F);
    }
    if ((n == 3 && (code < 0x800 || (code >= 0xD800 && code < 0xE000))) ||
        (n == 4 && (code < 0x10000 || code > 0x10FFFF)))
      return false;
    pos_ += n;
    return true;
  }

  bool String(std::string* text) {
    if (Peek() != '"') return false;
    const size_t start = ++pos_;
    while (pos_ < s_.size() && s_[pos_] != '"') {
      const auto c = static_cast<unsigned char>(s_[pos_]);
      if (c < 0x20) return false;
      if (c == '\\') {
        ++pos_;
        const char e = Peek();
        if (e == 'u') {
          for (size_t i = 1; i <= 4; ++i)
            if (pos_ + i >= s_.size() || !Hex(s_[pos_ + i])) return false;
          pos_ += 5;
        } else if (std::string_view("\"\\/bfnrt").find(e) != std::string_view::npos && e != '\0') {
          ++pos_;
        } else {
          return false;
        }
      } else if (!Utf8()) {
        return false;
      }
    }
    if (Peek() != '"') return false;
    if (text != nullptr) *text = std::string(s_.substr(start, pos_ - start));
    ++pos_;
    return true;
  }

  bool Number() {
    const size_t start = pos_;
    if (Peek() == '-') ++pos_;
    if (Peek() == '0') {
      ++pos_;
    } else if (Peek() >= '1' && Peek() <= '9') {
      while (Peek() >= '0' && Peek() <= '9') ++pos_;
    } else {
      return false;
    }
    if (Peek() == '.') {
      ++pos_;
      if (!(Peek() >= '0' && Peek() <= '9')) return false;
      while (Peek() >= '0' && Peek() <= '9') ++pos_;
    }
    if (Peek() == 'e' || Peek() == 'E') {
      ++pos_;
      if (Peek() == '+' || Peek() == '-') ++pos_;
      if (!(Peek() >= '0' && Peek() <= '9')) return false;
      while (Peek() >= '0' && Peek() <= '9') ++pos_;
    }
    return pos_ > start;
  }

  // Any value; *items counts an array's items.
  bool Value(int* items = nullptr, int depth = 0) {
    if (depth > 64) return false;
    Blanks();
    const char c = Peek();
    if (c == '"') return String(nullptr);
    if (c == '{' || c == '[') {
      const char close = c == '{' ? '}' : ']';
      ++pos_;
      Blanks();
      if (Peek() == close) {
        ++pos_;
        return true;
      }
      for (int n = 1;; ++n) {
        Blanks();
        if (c == '{') {
          if (!String(nullptr)) return false;
          Blanks();
          if (Peek() != ':') return false;
          ++pos_;
        }
        if (!Value(nullptr, depth + 1)) return false;
        Blanks();
        if (items != nullptr) *items = n;
        if (Peek() == ',') {
          ++pos_;
          continue;
        }
        if (Peek() != close) return false;
        ++pos_;
        return true;
      }
    }
    return Literal("true") || Literal("false") || Literal("null") || Number();
  }

  std::string_view s_;
  size_t pos_ = 0;
};

inline std::string ParseJsonObject(std::string_view s, Json& out) { return JsonChecker(s).Object(out); }

}  // namespace vdx::fuzz
