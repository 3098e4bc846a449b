// The user's locale on Windows: CompareStringA and CharUpperBuffA.
#include <windows.h>

#include "platform/text.h"

namespace vdx {

namespace {
// Maps the API's result codes to -1, 0 and 1; equality has a code of its own, which is not 0.
int ToSign(int r) { return r == CSTR_LESS_THAN ? -1 : (r == CSTR_GREATER_THAN ? 1 : 0); }
// The API takes lengths as int and reads a negative one as null-terminated text, so larger sizes
// are capped at 2147483647.
int Clamp(size_t n) { return n > 0x7fffffff ? 0x7fffffff : static_cast<int>(n); }
}  // namespace

Text FoldCaseLocale(std::string_view s) {
  Text r(s);
  if (!r.empty()) CharUpperBuffA(r.data(), static_cast<DWORD>(r.size()));
  return r;
}

int CompareTextLocale(std::string_view a, std::string_view b) {
  const int r = CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.data(), Clamp(a.size()), b.data(),
                               Clamp(b.size()));
  // 0 means the call failed, not equality, so the case-folded texts are compared ordinally
  // instead.
  if (r == 0) return CompareOrdinal(FoldCaseLocale(a), FoldCaseLocale(b));
  return ToSign(r);
}

int CompareStringLocale(std::string_view a, std::string_view b) {
  const int r = CompareStringA(LOCALE_USER_DEFAULT, 0, a.data(), Clamp(a.size()), b.data(), Clamp(b.size()));
  if (r == 0) return CompareOrdinal(a, b);
  return ToSign(r);
}

}  // namespace vdx
