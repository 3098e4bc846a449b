#include "check/file_names.h"

#include <array>
#include <cstdint>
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
    if (c == '%') out += "%25";
    else out += c;
  }
  return out;
}

}  // namespace vdx::check
