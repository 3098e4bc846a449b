#include "check/html_writer.h"

#include <charconv>

#include "base/escape.h"

namespace vdx::check {

void HtmlWriter::Tag(HtmlName tag, HtmlAttributes attributes) {
  out_ += '<';
  out_ += tag.Text();
  for (const HtmlAttribute& a : attributes) {
    out_ += ' ';
    out_ += a.name_.Text();
    out_ += "=\"";
    if (a.isNumber_) Number(a.number_);
    else out_ += HtmlText(a.text_);
    out_ += '"';
  }
}

HtmlWriter& HtmlWriter::Open(HtmlName tag, HtmlAttributes attributes) {
  Tag(tag, attributes);
  out_ += '>';
  return *this;
}

HtmlWriter& HtmlWriter::Close(HtmlName tag) {
  out_ += "</";
  out_ += tag.Text();
  out_ += '>';
  return *this;
}

HtmlWriter& HtmlWriter::Void(HtmlName tag, HtmlAttributes attributes) { return Open(tag, attributes); }

HtmlWriter& HtmlWriter::Empty(HtmlName tag, HtmlAttributes attributes) {
  Tag(tag, attributes);
  out_ += "/>";
  return *this;
}

HtmlWriter& HtmlWriter::Element(HtmlName tag, std::string_view text, HtmlAttributes attributes) {
  return Open(tag, attributes).Text(text).Close(tag);
}

HtmlWriter& HtmlWriter::Text(std::string_view text) {
  out_ += HtmlText(text);
  return *this;
}

HtmlWriter& HtmlWriter::Number(std::int64_t n) {
  char digits[24];
  const char* end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  out_.append(digits, static_cast<size_t>(end - digits));
  return *this;
}

HtmlWriter& HtmlWriter::Raw(Markup markup) {
  out_ += markup.Text();
  return *this;
}

HtmlWriter& HtmlWriter::Doctype() {
  out_ += "<!DOCTYPE html>";
  return *this;
}

HtmlWriter& HtmlWriter::Newline() {
  out_ += '\n';
  return *this;
}

}  // namespace vdx::check
