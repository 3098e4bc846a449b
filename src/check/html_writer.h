#pragma once
// HTML written element by element, every text escaped unless it is the program's own markup.
// Tag and attribute names are fixed when the program is built (a name made at run time does not
// compile); texts and attribute values go through HtmlText; the only bytes written as they are
// come from Markup, which holds what the program itself made (its embedded style sheet and
// script), never a log's text.
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "base/text.h"

namespace vdx::check {

// A tag or attribute name: lower-case letters, digits and '-', known at compile time.
class HtmlName {
 public:
  consteval HtmlName(const char* name) : name_(name) {  // NOLINT: names are written as literals
    if (name_.empty()) NotAName();
    for (const char c : name_)
      if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) NotAName();
  }
  std::string_view Text() const { return name_; }

 private:
  static void NotAName() {}  // not constexpr: reaching it at compile time is an error
  std::string_view name_;
};

// Text the program made as markup, written as it is.
class Markup {
 public:
  explicit constexpr Markup(std::string_view text) : text_(text) {}
  std::string_view Text() const { return text_; }

 private:
  std::string_view text_;
};

// name="value", the value escaped; a number as its digits.
class HtmlAttribute {
 public:
  HtmlAttribute(HtmlName name, std::string_view value) : name_(name), text_(value) {}
  HtmlAttribute(HtmlName name, std::int64_t value) : name_(name), number_(value), isNumber_(true) {}
  HtmlAttribute(HtmlName name, int value) : HtmlAttribute(name, static_cast<std::int64_t>(value)) {}

 private:
  friend class HtmlWriter;
  HtmlName name_;
  std::string_view text_;
  std::int64_t number_ = 0;
  bool isNumber_ = false;
};

using HtmlAttributes = std::initializer_list<HtmlAttribute>;

class HtmlWriter {
 public:
  // <tag attributes...>
  HtmlWriter& Open(HtmlName tag, HtmlAttributes attributes = {});
  // </tag>
  HtmlWriter& Close(HtmlName tag);
  // <tag attributes...>: an element with no content and no end tag (meta).
  HtmlWriter& Void(HtmlName tag, HtmlAttributes attributes = {});
  // <tag attributes.../>: an SVG element with no content.
  HtmlWriter& Empty(HtmlName tag, HtmlAttributes attributes = {});
  // <tag attributes...>text</tag>
  HtmlWriter& Element(HtmlName tag, std::string_view text, HtmlAttributes attributes = {});
  // Text as HTML text: escaped.
  HtmlWriter& Text(std::string_view text);
  HtmlWriter& Number(std::int64_t n);
  HtmlWriter& Raw(Markup markup);
  HtmlWriter& Doctype();
  HtmlWriter& Newline();

  const vdx::Text& Html() const { return out_; }
  vdx::Text Take() { return std::move(out_); }

 private:
  void Tag(HtmlName tag, HtmlAttributes attributes);
  vdx::Text out_;
};

}  // namespace vdx::check
