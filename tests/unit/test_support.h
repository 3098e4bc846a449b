#pragma once
// What the tests share: a temporary folder of their own, files read back whole, texts as lines,
// and a small JSON reader for what the tools print.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vdx::test {

using Strings = std::vector<std::string>;

// A fresh folder under the system's temporary folder, named after the running test, removed
// with everything in it when the object goes.
class TempFolder {
 public:
  TempFolder() {
    std::string name = "vdx-";
    if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
      name += std::string(info->test_suite_name()) + "." + info->name() + "-";
    for (char& c : name)
      if (c == '/') c = '_';  // the parameterised tests' names
    std::string tmpl = (std::filesystem::temp_directory_path() / (name + "XXXXXX")).string();
    if (mkdtemp(tmpl.data()) == nullptr) ADD_FAILURE() << "cannot make a temporary folder " << tmpl;
    path_ = tmpl;
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// The file's bytes; empty when it cannot be read.
inline std::string ReadWhole(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The lines of a text, without their "\n"; a last line without one counts.
// Each piece of text from a start marker to the end of the next end marker after it: the
// elements of a page found by a scan, not by a regular expression, whose matching recurses once
// per character and runs out of stack on a page of megabytes.
inline Strings Pieces(const std::string& text, const std::string& start, const std::string& end) {
  Strings out;
  for (size_t at = text.find(start); at != std::string::npos; at = text.find(start, at + 1)) {
    const size_t stop = text.find(end, at + start.size());
    if (stop == std::string::npos) break;
    out.push_back(text.substr(at, stop + end.size() - at));
  }
  return out;
}

// The text between the first `before` and the next `after`, or "" when either is missing.
inline std::string Between(const std::string& text, const std::string& before, const std::string& after) {
  const size_t a = text.find(before);
  if (a == std::string::npos) return "";
  const size_t b = text.find(after, a + before.size());
  return b == std::string::npos ? "" : text.substr(a + before.size(), b - a - before.size());
}

inline Strings Lines(const std::string& s) {
  Strings lines;
  std::istringstream in(s);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// ---------------------------------------------------------------- a small JSON reader

// A JSON value as read, numbers as their digits.
struct Json {
  enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
  std::string text;  // a string's value, a number's digits
  std::vector<Json> items;
  struct Member;  // a pair with a member of the type being defined is no complete type yet
  std::vector<Member> members;

  // The member of an object; throws when there is none.
  const Json& operator[](const std::string& key) const;
  Strings StringItems() const {
    Strings out;
    for (const Json& j : items) out.push_back(j.text);
    return out;
  }
};

struct Json::Member {
  std::string first;
  Json second;
};

inline const Json& Json::operator[](const std::string& key) const {
  for (const auto& m : members)
    if (m.first == key) return m.second;
  throw std::runtime_error("no member " + key);
}

class JsonReader {
 public:
  // The one value of the text; throws when the text is anything else.
  static Json Parse(const std::string& s) {
    JsonReader r{s};
    Json v = r.Value();
    r.Blanks();
    if (r.pos_ != s.size()) throw std::runtime_error("text after the JSON value");
    return v;
  }

 private:
  explicit JsonReader(const std::string& s) : s_(s) {}
  void Blanks() {
    while (pos_ < s_.size() && std::string_view(" \t\r\n").find(s_[pos_]) != std::string_view::npos) ++pos_;
  }
  char Peek() {
    Blanks();
    if (pos_ >= s_.size()) throw std::runtime_error("JSON ends early");
    return s_[pos_];
  }
  void Expect(char c) {
    if (Peek() != c) throw std::runtime_error(std::string("expected ") + c + " at " + std::to_string(pos_));
    ++pos_;
  }
  bool Take(char c) {
    if (Peek() != c) return false;
    ++pos_;
    return true;
  }
  std::string String() {
    Expect('"');
    std::string out;
    while (pos_ < s_.size() && s_[pos_] != '"') {
      char c = s_[pos_++];
      if (static_cast<unsigned char>(c) < 0x20) throw std::runtime_error("control character in a string");
      if (c == '\\') {
        if (pos_ >= s_.size()) break;
        const char e = s_[pos_++];
        if (e == 'u') {
          c = static_cast<char>(std::stoi(s_.substr(pos_, 4), nullptr, 16));
          pos_ += 4;
        } else {
          const std::string_view from = "\"\\/bfnrt", to = "\"\\/\b\f\n\r\t";
          if (from.find(e) == std::string_view::npos) throw std::runtime_error("bad escape");
          c = to[from.find(e)];
        }
      }
      out += c;
    }
    Expect('"');
    return out;
  }
  Json Value() {
    Json v;
    const char c = Peek();
    if (c == '{') {
      v.kind = Json::Kind::Object;
      ++pos_;
      if (!Take('}')) {
        do {
          std::string key = String();
          Expect(':');
          v.members.push_back({std::move(key), Value()});
        } while (Take(','));
        Expect('}');
      }
    } else if (c == '[') {
      v.kind = Json::Kind::Array;
      ++pos_;
      if (!Take(']')) {
        do v.items.push_back(Value());
        while (Take(','));
        Expect(']');
      }
    } else if (c == '"') {
      v.kind = Json::Kind::String;
      v.text = String();
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      v.kind = Json::Kind::Number;
      const size_t start = pos_++;
      while (pos_ < s_.size() && std::string_view("0123456789.eE+-").find(s_[pos_]) != std::string_view::npos) ++pos_;
      v.text = s_.substr(start, pos_ - start);
    } else {
      for (const char* word : {"true", "false", "null"})
        if (s_.compare(pos_, std::strlen(word), word) == 0) {
          v.kind = word[0] == 'n' ? Json::Kind::Null : Json::Kind::Bool;
          v.text = word;
          pos_ += std::strlen(word);
          return v;
        }
      throw std::runtime_error("no JSON value at " + std::to_string(pos_));
    }
    return v;
  }

  const std::string& s_;
  size_t pos_ = 0;
};

}  // namespace vdx::test
