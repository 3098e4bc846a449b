/*
 * Writes log texts as CSV fields, JSON strings, HTML, file names and URL segments. JSON and HTML
 * share ForEachCharacter, which sorts the bytes into ASCII, valid UTF-8 and code page bytes and
 * leaves the writing of each kind to the caller. CSV fields bypass it and keep their bytes as they
 * are, apart from the quotes. For a link, SafeFileName comes first and UrlSegment second, as the
 * latter escapes nothing but the percent sign.
 */
#include "check/escape.h"

#include <array>
#include <cstdio>

#include "base/code_page.h"

namespace vdx::check {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

void AppendHex(Text& out, unsigned char c) {
  out += kHex[c >> 4];
  out += kHex[c & 15];
}

// Compares with capitals only, which is enough because SafeFileName escapes small letters anyway:
// "com1" becomes "%63%6F%6D1".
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
    // A quote inside the field is written twice: a"b comes out as "a""b".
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

namespace {

// The code page a log's bytes that are no UTF-8 are read in (the one texts compare in).
unsigned LogCodePage() { return IsKnownCodePage(SelectedCodePage()) ? SelectedCodePage() : 1252; }

// Hands each character of a log's text to `plain` (a byte below 0x80, as it is), `utf8` (a valid
// UTF-8 sequence, as its bytes) or `other` (a byte of the code page, as its Unicode character;
// U+FFFD for a byte the page leaves free).
template <typename Plain, typename Utf8, typename Other>
void ForEachCharacter(std::string_view s, Plain plain, Utf8 utf8, Other other) {
  const unsigned page = LogCodePage();
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      plain(s[i++]);
    } else if (const size_t n = Utf8SequenceLength(s.substr(i)); n > 0) {
      utf8(s.substr(i, n));
      i += n;
    } else {
      const char32_t ch = CharOfCodePage(page, c);
      other(ch != 0 ? ch : U'\uFFFD');
      ++i;
    }
  }
}

// The format must take exactly one unsigned int, and its result must fit in 15 characters, as
// snprintf cuts off the rest.
void AppendCode(Text& out, const char* format, char32_t ch) {
  char buf[16];
  std::snprintf(buf, sizeof buf, format, static_cast<unsigned>(ch));
  out += buf;
}

}  // namespace

Text JsonString(std::string_view s) {
  Text out = "\"";
  ForEachCharacter(
      s,
      [&](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
          out += '\\';
          out += ch;
        } else if (c < 0x20 || c == 0x7F) {
          AppendCode(out, "\\u%04x", c);
        } else {
          out += ch;
        }
      },
      [&](std::string_view bytes) { out.append(bytes); }, [&](char32_t ch) { AppendCode(out, "\\u%04x", ch); });
  out += '"';
  return out;
}

Text HtmlText(std::string_view s) {
  Text out;
  // Only a first guess, since entities make the text longer than its source.
  out.reserve(s.size());
  ForEachCharacter(
      s,
      [&](char ch) {
        switch (ch) {
          case '&': out += "&amp;"; break;
          case '<': out += "&lt;"; break;
          case '>': out += "&gt;"; break;
          case '"': out += "&quot;"; break;
          case '\'': out += "&#39;"; break;
          default:
            if ((static_cast<unsigned char>(ch) < 0x20 && ch != '\t' && ch != '\n' && ch != '\r') || ch == 0x7F)
              out += "&#xFFFD;";
            else out += ch;
        }
      },
      [&](std::string_view bytes) { out.append(bytes); }, [&](char32_t ch) { AppendCode(out, "&#x%X;", ch); });
  return out;
}

Text SafeFileName(std::string_view call) {
  if (call.empty()) return "%";
  Text out;
  for (size_t i = 0; i < call.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(call[i]);
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    // Escaping the first character is enough to break a reserved name: "CON" becomes "%43ON". The
    // whole callsign is compared, so "CONA" stays as it is.
    if (i == 0 && plain && Reserved(call)) {
      out += '%';
      AppendHex(out, c);
    } else if (plain) {
      out += static_cast<char>(c);
    } else if (c == '/') {
      // Cannot clash with a real underscore, which takes the branch below: "A/B" gives "A_B" and
      // "A_B" gives "A%5FB".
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
    // Without this a browser would decode the name's own escapes and ask for another file: "%43ON"
    // has to be linked as "%2543ON".
    if (c == '%') out += "%25";
    else out += c;
  }
  return out;
}

}  // namespace vdx::check
