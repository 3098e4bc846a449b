#include "check/ranking.h"

#include <algorithm>

namespace vdx::check {

Ranking RankLogs(const ContestLogs& logs, const CheckResult& result) {
  Ranking out;
  out.Rank.assign(logs.Logs.size(), 0);
  std::vector<std::uint32_t>& order = out.Order;
  for (std::uint32_t i = 0; i < logs.Logs.size(); ++i)
    if (!logs.Logs[i].Superseded) order.push_back(i);
  auto score = [&](std::uint32_t log) { return result.Logs[log].Checked.Score(); };
  std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    const CheckLog &la = logs.Logs[a], &lb = logs.Logs[b];
    if (la.Checklog != lb.Checklog) return lb.Checklog;
    if (la.Checklog) return la.Call < lb.Call;
    if (la.Category != lb.Category) return la.Category < lb.Category;
    if (score(a) != score(b)) return score(a) > score(b);
    return la.Call < lb.Call;
  });
  size_t categoryStart = 0;
  for (size_t k = 0; k < order.size(); ++k) {
    if (logs.Logs[order[k]].Checklog) break;
    int& rank = out.Rank[order[k]];
    if (k == 0 || logs.Logs[order[k - 1]].Category != logs.Logs[order[k]].Category) {
      categoryStart = k;
      rank = 1;
    } else if (score(order[k - 1]) == score(order[k])) {
      rank = out.Rank[order[k - 1]];
    } else {
      rank = static_cast<int>(k - categoryStart) + 1;
    }
  }
  return out;
}

}  // namespace vdx::check
