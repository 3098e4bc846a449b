#include "check/clock_offsets.h"

#include <algorithm>
#include <cstdlib>

#include "check/parallel.h"

namespace vdx::check {
namespace {

struct Difference {
  std::uint32_t partner;  // the other log
  std::int32_t minutes;   // our time minus theirs
};

int Median(std::vector<int>& v) {
  const auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
  std::nth_element(v.begin(), mid, v.end());
  if (v.size() % 2 == 1) return *mid;
  const int upper = *mid;
  const int lower = *std::max_element(v.begin(), mid);
  const int sum = lower + upper;  // rounded towards zero: an even split keeps the smaller offset
  return sum / 2;
}

}  // namespace

std::vector<int> ClockOffsets(const ContestLogs& logs, const LogIndex& index) {
  const std::uint32_t n = static_cast<std::uint32_t>(logs.Logs.size());
  const std::vector<CheckQso>& q = logs.Qsos;
  // The differences each worker finds (each log's pairs are looked at by one worker), then
  // grouped by log: counted first, then placed (one array, no vector per log).
  struct Found {
    std::uint32_t owner;  // the log the difference belongs to
    Difference d;
  };
  std::vector<std::vector<Found>> found(WorkerCount(n));
  ParallelFor(n, [&](unsigned worker, std::size_t l) {
    const std::uint32_t a = static_cast<std::uint32_t>(l);
    const CheckLog& la = logs.Logs[a];
    if (la.Superseded) return;
    std::vector<Found>& out = found[worker];
    const std::span<const std::uint32_t> mine = index.ByCall(a);
    const std::span<const std::int32_t> myTimes = index.TimesByCall(a);
    for (size_t i = 0; i < mine.size();) {
      const CheckQso& first = q[mine[i]];
      size_t e = i;
      while (e < mine.size() && q[mine[e]].call == first.call && q[mine[e]].bandMode == first.bandMode) ++e;
      const std::uint32_t b = logs.LogOfCall(first.call);
      if (b != kNone && b > a) {  // each pair of logs once
        const std::span<const std::int32_t> theirs = index.TimesOf(b, index.Pair(b, la.CallId, first.bandMode));
        size_t j = 0;
        for (size_t k = i; k < e; ++k) {
          const std::int32_t t = myTimes[k];
          if (t == kNoTime) continue;
          while (j + 1 < theirs.size() && theirs[j + 1] <= t) ++j;
          std::int64_t best = INT64_MAX;
          for (size_t c = j; c < std::min(j + 2, theirs.size()); ++c) {
            if (theirs[c] == kNoTime) continue;
            const std::int64_t d = static_cast<std::int64_t>(t) - theirs[c];
            if (std::llabs(d) < std::llabs(best)) best = d;
          }
          if (best == INT64_MAX || std::llabs(best) > kPairingMinutes) continue;
          out.push_back({a, {b, static_cast<std::int32_t>(best)}});
          out.push_back({b, {a, static_cast<std::int32_t>(-best)}});
        }
      }
      i = e;
    }
  });
  std::vector<std::uint32_t> start(n + 1, 0);
  size_t total = 0;
  for (const std::vector<Found>& f : found) {
    total += f.size();
    for (const Found& x : f) ++start[x.owner + 1];
  }
  for (std::uint32_t i = 0; i < n; ++i) start[i + 1] += start[i];
  std::vector<Difference> grouped(total);
  {
    std::vector<std::uint32_t> fill(start.begin(), start.end() - 1);
    for (const std::vector<Found>& f : found)
      for (const Found& x : f) grouped[fill[x.owner]++] = x.d;
  }
  found = {};

  // A difference between two logs says that one of them was off, not which. The logs that most
  // of their partners agree about are settled first, so that a partner with no other evidence
  // is then found to be right, not off by the opposite amount.
  std::vector<int> offset(n, 0);
  std::vector<int> values;
  auto median = [&](std::uint32_t a) {
    values.clear();
    for (std::uint32_t k = start[a]; k < start[a + 1]; ++k)
      values.push_back(grouped[k].minutes + offset[grouped[k].partner]);
    if (values.empty()) return 0;
    const int m = Median(values);
    return std::abs(m) < kSmallestOffset ? 0 : m;
  };
  std::vector<std::pair<std::uint32_t, std::uint32_t>> order;  // (support, log)
  for (std::uint32_t a = 0; a < n; ++a) {
    const int m = median(a);
    if (m == 0) continue;
    std::uint32_t support = 0;
    for (const int v : values) support += std::abs(v - m) <= 1;
    if (support >= kLeastSupport) order.emplace_back(support, a);
  }
  std::sort(order.begin(), order.end(),
            [](const auto& x, const auto& y) { return x.first != y.first ? x.first > y.first : x.second < y.second; });
  for (int round = 0; round < 2; ++round)
    for (const auto& [support, a] : order) offset[a] = median(a);
  return offset;
}

}  // namespace vdx::check
