#include "check/escape.h"

#include <array>
#include <cstdio>

namespace vdx::check {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

void AppendHex(Text& out, unsigned char c) {
  out += kHex[c >> 4];
  out += kHex[c & 15];
}

bool Reserved(std::string_view name) {
  static constexpr std::array<std::string_view, 4> kPlain{"CON", "PRN", "AUX", "NUL"};
  for (const std::string_view r : kPlain)
    if (name == r) return true;
  return name.size() == 4 && (name.starts_with("COM") || name.starts_with("LPT")) && name[3] >= '1' && name[3] <= '9';
}

}  // namespace

void AppendCsvField(Text& out, std::string_view s) {
  if (s.find_first_of(",\"\r\n") == std::string_view::npos) {
    out.append(s);
    return;
  }
  out += '"';
  for (const char c : s) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

Text CsvField(std::string_view s) {
  Text out;
  AppendCsvField(out, s);
  return out;
}

Text JsonString(std::string_view s) {
  Text out = "\"";
  for (const char ch : s) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20 || c >= 0x7F) {
      out += "\\u00";
      AppendHex(out, c);
    } else {
      out += ch;
    }
  }
  out += '"';
  return out;
}

Text HtmlText(std::string_view s) {
  Text out;
  out.reserve(s.size());
  for (const char ch : s) {
    const unsigned char c = static_cast<unsigned char>(ch);
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default:
        if (c >= 0x80) {
          out += "&#x";
          AppendHex(out, c);
          out += ';';
        } else if ((c < 0x20 && ch != '\t' && ch != '\n' && ch != '\r') || c == 0x7F) {
          out += "&#xFFFD;";
        } else {
          out += ch;
        }
    }
  }
  return out;
}

Text SafeFileName(std::string_view call) {
  if (call.empty()) return "%";
  Text out;
  for (size_t i = 0; i < call.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(call[i]);
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    if (i == 0 && plain && Reserved(call)) {
      out += '%';
      AppendHex(out, c);
    } else if (plain) {
      out += static_cast<char>(c);
    } else if (c == '/') {
      out += '_';
    } else {
      out += '%';
      AppendHex(out, c);
    }
  }
  return out;
}

Text UrlSegment(std::string_view fileName) {
  Text out;
  for (const char c : fileName) {
    if (c == '%') out += "%25";
    else out += c;
  }
  return out;
}

}  // namespace vdx::check
