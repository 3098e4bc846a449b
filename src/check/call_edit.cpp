#include "check/call_edit.h"

#include <algorithm>
#include <array>

namespace vdx::check {

bool OneEditApart(std::string_view a, std::string_view b) {
  if (a.size() < b.size()) std::swap(a, b);
  if (a.size() - b.size() > 1) return false;
  size_t i = 0;
  while (i < b.size() && a[i] == b[i]) ++i;
  if (a.size() == b.size()) return i < a.size() && a.substr(i + 1) == b.substr(i + 1);
  return a.substr(i + 1) == b.substr(i);  // a has one character more, at i
}

int CallEdits(std::string_view a, std::string_view b, int limit) {
  limit = std::clamp(limit, 0, 2);
  // The common head and tail cost nothing; what is left of a callsign is short.
  while (!a.empty() && !b.empty() && a.front() == b.front()) a.remove_prefix(1), b.remove_prefix(1);
  while (!a.empty() && !b.empty() && a.back() == b.back()) a.remove_suffix(1), b.remove_suffix(1);
  const size_t n = a.size(), m = b.size();
  const size_t gap = n > m ? n - m : m - n;
  if (gap > static_cast<size_t>(limit)) return limit + 1;
  if (n == 0 || m == 0) return static_cast<int>(std::max(n, m));
  if (n > 32 || m > 32) return limit + 1;  // no callsign
  // Rows of the optimal string alignment distance, capped at limit + 1.
  const int cap = limit + 1;
  std::array<int, 33> before{}, last{}, row{};
  for (size_t j = 0; j <= m; ++j) last[j] = std::min(static_cast<int>(j), cap);
  for (size_t i = 1; i <= n; ++i) {
    row[0] = std::min(static_cast<int>(i), cap);
    int best = row[0];
    for (size_t j = 1; j <= m; ++j) {
      int d = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) d = std::min(d, before[j - 2] + 1);
      row[j] = std::min(d, cap);
      best = std::min(best, row[j]);
    }
    if (best >= cap) return cap;
    before = last;
    last = row;
  }
  return last[m];
}

std::string_view BaseCall(std::string_view call) {
  std::string_view best;
  size_t from = 0;
  while (from <= call.size()) {
    size_t to = call.find('/', from);
    if (to == std::string_view::npos) to = call.size();
    const std::string_view part = call.substr(from, to - from);
    if (part.size() > best.size()) best = part;
    from = to + 1;
  }
  return best.empty() ? call : best;
}

}  // namespace vdx::check
