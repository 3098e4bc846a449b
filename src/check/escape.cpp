#include "check/escape.h"

#include <array>
#include <cstdint>
#include <cstdio>

#include "base/code_page.h"
#include "base/csv.h"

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
  for (const char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return AppendCsvText(out, LogTextUtf8(s));
  AppendCsvText(out, s);
}

Text CsvField(std::string_view s) {
  Text out;
  AppendCsvField(out, s);
  return out;
}

namespace {

// Hands each character of a log's text to `plain` (a byte below 0x80, as it is), `utf8` (a UTF-8
// sequence kept as its bytes) or `other` (a character written anew: the code page's character of
// a byte, or U+FFFD).
template <typename Plain, typename Utf8, typename Other>
void ForEachCharacter(std::string_view s, Plain plain, Utf8 utf8, Other other) {
  const unsigned page = LogCodePage();
  for (size_t i = 0; i < s.size();) {
    if (static_cast<unsigned char>(s[i]) < 0x80) {
      plain(s[i++]);
      continue;
    }
    const LogCharacter ch = NextLogCharacter(s.substr(i), page);
    if (ch.Replacement == 0) utf8(s.substr(i, ch.Bytes));
    else other(ch.Replacement);
    i += ch.Bytes;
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
  if (out.size() <= kMaxFileName) return out;
  // Too long for every file system (a name of 255 bytes at most, a path of 260 characters on
  // Windows): the name's start, cut before an escape rather than inside one, and the hash of the
  // whole callsign (FNV-1a, 64 bits: the same on every system and build).
  constexpr size_t kHashText = 1 + 16;
  size_t keep = kMaxFileName - kHashText;
  if (out[keep - 1] == '%') keep -= 1;
  else if (out[keep - 2] == '%') keep -= 2;
  out.resize(keep);
  std::uint64_t hash = 0xcbf29ce484222325u;
  for (const char c : call) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
  out += '~';
  for (int shift = 60; shift >= 0; shift -= 4) out += kHex[hash >> shift & 15];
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
