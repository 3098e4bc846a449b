#include "base/text.h"

#include <charconv>
#include <cstring>

namespace vdx {

Text UpperAscii(std::string_view s) {
  Text r(s);
  for (char& c : r) c = UpperAsciiChar(c);
  return r;
}

Text TrimControl(std::string_view s) { return Text(TrimView(s)); }

int CompareOrdinal(std::string_view a, std::string_view b) {
  const int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// The same bytes are the same text under any locale: no fold needed.
bool SameLocaleIgnoringCase(std::string_view a, std::string_view b) {
  return a == b || CompareLocaleIgnoringCase(a, b) == 0;
}

Text IntToText(long long v) { return std::to_string(v); }

bool TryTextToInt(std::string_view s, long long& out) {
  const Text t = TrimControl(s);
  const char* b = t.data();
  const char* e = t.data() + t.size();
  if (b != e && *b == '+') ++b;
  if (b == e) return false;
  auto [p, ec] = std::from_chars(b, e, out);
  return ec == std::errc() && p == e;
}

std::optional<long long> BoundedNumber(std::string_view s, std::size_t maxDigits) {
  if (s.empty() || s.size() > maxDigits || s.size() > 18) return std::nullopt;
  long long v = 0;
  for (const char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v;
}

void AppendPadded(Text& out, std::string_view s, std::size_t width) {
  out += s;
  if (s.size() < width) out.append(width - s.size(), ' ');
}

Text PadRight(std::string_view s, std::size_t width) {
  Text t;
  AppendPadded(t, s, width);
  return t;
}

Text PadLeft(std::string_view s, std::size_t width) {
  Text t;
  if (s.size() < width) t.append(width - s.size(), ' ');
  t += s;
  return t;
}

}  // namespace vdx
