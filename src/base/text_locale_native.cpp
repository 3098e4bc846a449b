// The user's locale elsewhere than on Windows: Windows' rule for the selected code page.
#include <atomic>

#include "base/code_page.h"
#include "base/text.h"

namespace vdx {

namespace {
// Atomic, so a page chosen on one thread can be read by comparisons on another without a data
// race.
std::atomic<unsigned> g_page{1252};
}  // namespace

bool SelectCodePage(unsigned page, Text& why) {
  // For an unknown page the earlier choice stays in force, and `why` lists the pages that can be
  // chosen.
  if (IsKnownCodePage(page)) {
    g_page = page;
    return true;
  }
  why = "code page ";
  why.append(IntToText(page)).append(" is not one of");
  for (const unsigned p : KnownCodePages()) why.append(" ").append(IntToText(p));
  return false;
}

unsigned SelectedCodePage() { return g_page; }

Text FoldCaseLocale(std::string_view s) { return FoldCaseCodePage(g_page, s); }

int CompareLocaleIgnoringCase(std::string_view a, std::string_view b) {
  return CompareOrdinal(FoldCaseLocale(a), FoldCaseLocale(b));
}

int CompareLocaleWithCase(std::string_view a, std::string_view b) {
  // Case decides only between texts with equal folds, so 0 comes back for identical bytes alone
  // and a sort has one definite order.
  const int c = CompareLocaleIgnoringCase(a, b);
  return c != 0 ? c : CompareOrdinal(a, b);
}

}  // namespace vdx
