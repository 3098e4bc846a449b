// The user's locale on Windows. "Equal ignoring case" has one definition here: two texts are
// equal when their sort keys under the user's locale with NORM_IGNORECASE are the same bytes.
// The fold that indexes texts is that sort key, and the comparison compares sort keys, so a
// hash lookup (the key lists, the log query's columns) and a comparison (the list-file lookup,
// stored values, component names) can never disagree, also on characters the locale ignores
// (a soft hyphen) or expands (a sharp s).
#include <windows.h>

#include "base/text.h"

namespace vdx {

namespace {
int ToSign(int r) { return r == CSTR_LESS_THAN ? -1 : (r == CSTR_GREATER_THAN ? 1 : 0); }
int Clamp(size_t n) { return n > 0x7fffffff ? 0x7fffffff : static_cast<int>(n); }
constexpr DWORD kIgnoreCaseKey = LCMAP_SORTKEY | NORM_IGNORECASE;
}  // namespace

Text FoldCaseLocale(std::string_view s) {
  if (s.empty()) return {};
  const int n = Clamp(s.size());
  // Most keys fit a buffer of a few bytes per character; longer ones are measured first.
  char small[512];
  int size = n <= 48 ? LCMapStringA(LOCALE_USER_DEFAULT, kIgnoreCaseKey, s.data(), n, small, sizeof small) : 0;
  if (size > 0) return Text(small, static_cast<size_t>(size));
  size = LCMapStringA(LOCALE_USER_DEFAULT, kIgnoreCaseKey, s.data(), n, nullptr, 0);
  Text key(size > 0 ? static_cast<size_t>(size) : 0, '\0');
  if (size > 0 && LCMapStringA(LOCALE_USER_DEFAULT, kIgnoreCaseKey, s.data(), n, key.data(), size) == size) return key;
  // No key from the system (it refuses only bad arguments): the upper-cased bytes stand in.
  key.assign(s);
  CharUpperBuffA(key.data(), static_cast<DWORD>(key.size()));
  return key;
}

bool SelectCodePage(unsigned page, Text& why) {
  if (page == GetACP()) return true;
  why = "on Windows texts are in the user's code page, " + IntToText(GetACP()) + ", not " + IntToText(page);
  return false;
}

unsigned SelectedCodePage() { return GetACP(); }

int CompareLocaleIgnoringCase(std::string_view a, std::string_view b) {
  return CompareOrdinal(FoldCaseLocale(a), FoldCaseLocale(b));
}

int CompareLocaleWithCase(std::string_view a, std::string_view b) {
  const int r = CompareStringA(LOCALE_USER_DEFAULT, 0, a.data(), Clamp(a.size()), b.data(), Clamp(b.size()));
  if (r == 0) return CompareOrdinal(a, b);
  return ToSign(r);
}

}  // namespace vdx
