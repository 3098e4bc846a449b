#include "check/call_edit.h"

#include <algorithm>
#include <array>

namespace vdx::check {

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
  // Damerau's distance without restriction (Lowrance and Wagner): a swap may follow another
  // edit, as in EM0TIL logged EMI0L. h is offset by one row and column for the swaps' origin.
  const int far = static_cast<int>(n + m);
  std::array<std::array<int, 34>, 34> h{};
  h[0][0] = far;
  for (size_t i = 0; i <= n; ++i) h[i + 1][0] = far, h[i + 1][1] = static_cast<int>(i);
  for (size_t j = 0; j <= m; ++j) h[0][j + 1] = far, h[1][j + 1] = static_cast<int>(j);
  std::array<size_t, 128> lastRow{};  // per character the last row of a that held it
  auto slot = [](char c) { return static_cast<size_t>(static_cast<unsigned char>(c) & 0x7F); };
  for (size_t i = 1; i <= n; ++i) {
    size_t lastColumn = 0;
    for (size_t j = 1; j <= m; ++j) {
      const size_t i1 = lastRow[slot(b[j - 1])], j1 = lastColumn;
      const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
      if (cost == 0) lastColumn = j;
      h[i + 1][j + 1] = std::min({h[i][j] + cost, h[i + 1][j] + 1, h[i][j + 1] + 1,
                                  h[i1][j1] + static_cast<int>(i - i1 - 1) + 1 + static_cast<int>(j - j1 - 1)});
    }
    lastRow[slot(a[i - 1])] = i;
  }
  return std::min(h[n + 1][m + 1], limit + 1);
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
