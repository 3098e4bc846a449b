#include "base/escape.h"

#include <algorithm>
#include <cstdio>

#include "base/code_page.h"

namespace vdx {

namespace {

bool RunsAsFormula(std::string_view s) {
  return !s.empty() && std::string_view("=+-@\t\r").find(s.front()) != std::string_view::npos;
}

}  // namespace

void AppendCsvText(Text& out, std::string_view s) {
  const bool formula = RunsAsFormula(s);
  if (!formula && s.find_first_of(",\"\r\n") == std::string_view::npos) {
    out.append(s);
    return;
  }
  out += formula ? "\"'" : "\"";
  for (const char c : s) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

Text CsvText(std::string_view s) {
  Text out;
  AppendCsvText(out, s);
  return out;
}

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

Text OneLine(std::string_view text) {
  Text out;
  out.reserve(text.size());
  const auto escape = [&out](unsigned char b) {
    char e[8];
    std::snprintf(e, sizeof e, "\\x%02x", b);
    out += e;
  };
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b >= 0x80) {
      // A C1 control (CSI is 0x9B) acts on a terminal as its ESC form does, both as UTF-8
      // (U+0080..U+009F) and as a byte of its own.
      const size_t n = Utf8SequenceLength(text.substr(i));
      const bool c1 = n == 0 ? b < 0xA0 : n == 2 && b == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0;
      for (size_t k = 0; k < std::max<size_t>(n, 1); ++k) {
        if (c1) escape(static_cast<unsigned char>(text[i + k]));
        else out += text[i + k];
      }
      i += std::max<size_t>(n, 1);
      continue;
    }
    if (b >= 0x20 && b != 0x7F) out += text[i];
    else if (b == '\n' || b == '\r' || b == '\t') out += b == '\n' ? "\\n" : b == '\r' ? "\\r" : "\\t";
    else escape(b);
    ++i;
  }
  return out;
}

std::vector<Text> ReadCsvRecord(std::string_view text, std::size_t& pos) {
  std::vector<Text> cells(1);
  bool quoted = false;
  while (pos < text.size()) {
    const char c = text[pos++];
    if (quoted) {
      if (c != '"') {
        cells.back() += c;
      } else if (pos < text.size() && text[pos] == '"') {
        cells.back() += '"';
        ++pos;
      } else {
        quoted = false;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      cells.emplace_back();
    } else if (c == '\n' || c == '\r') {
      if (c == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
      break;
    } else {
      cells.back() += c;
    }
  }
  return cells;
}

std::vector<Text> CsvCells(std::string_view line) {
  std::size_t pos = 0;
  return ReadCsvRecord(line, pos);
}

}  // namespace vdx
