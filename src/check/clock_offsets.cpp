#include "check/clock_offsets.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>

#include "check/parallel.h"

namespace vdx::check {
namespace {

struct Difference {
  std::uint32_t partner;  // the other log, with kFar set for a difference beyond kPairingMinutes
  std::int32_t minutes;   // our time minus theirs
};
constexpr std::uint32_t kFar = 1u << 31;

int Median(std::vector<int>& v) {
  const auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
  std::nth_element(v.begin(), mid, v.end());
  if (v.size() % 2 == 1) return *mid;
  const std::int64_t upper = *mid;
  const std::int64_t lower = *std::max_element(v.begin(), mid);
  // Rounded towards zero: an even split keeps the smaller offset.
  return static_cast<int>((lower + upper) / 2);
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
          std::uint32_t far = 0;
          if (best == INT64_MAX || std::llabs(best) > kPairingMinutes) {
            // Nothing near: a clock off by hours, a date off by a day or a year. The two logs'
            // QSOs of the pair, band and mode taken in time order, each with the one of the
            // same rank, when both logged as many.
            if (theirs.size() != e - i || theirs[k - i] == kNoTime) continue;
            best = static_cast<std::int64_t>(t) - theirs[k - i];
            if (std::llabs(best) > kLargestOffset) continue;
            far = kFar;
          }
          out.push_back({a, {b | far, static_cast<std::int32_t>(best)}});
          out.push_back({b, {a | far, static_cast<std::int32_t>(-best)}});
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

  // A difference between two logs says that one of them was off, not which. Each partner has
  // one vote, its median difference corrected by its own offset, however many QSOs it made with
  // the log: a log is off when more than half of its partners agree on it, so a right clock is
  // never blamed for the one wrong partner it worked most. The logs whose partners agree most
  // widely are settled first, so that a partner with no other evidence is then found to be
  // right, not off by the opposite amount.
  struct Vote {
    std::uint32_t partner, qsos;
    int minutes;  // the median of our times minus theirs
  };
  std::vector<std::uint32_t> voteStart(n + 1, 0);
  std::vector<Vote> votes;
  std::vector<int> values;
  for (std::uint32_t a = 0; a < n; ++a) {
    const auto begin = grouped.begin() + start[a], end = grouped.begin() + start[a + 1];
    // By partner, the near differences before the far ones.
    std::stable_sort(begin, end, [](const Difference& x, const Difference& y) {
      const std::uint32_t px = x.partner & ~kFar, py = y.partner & ~kFar;
      return px != py ? px < py : x.partner < y.partner;
    });
    for (auto it = begin; it != end;) {
      const std::uint32_t partner = it->partner & ~kFar;
      auto e = it;
      values.clear();
      // A partner's near differences tell its vote; only a partner with none near votes by
      // the far ones, so that a QSO one log lacks (paired by rank with another) weighs nothing
      // beside QSOs that agree.
      while (e != end && e->partner == it->partner) values.push_back((e++)->minutes);
      while (e != end && (e->partner & ~kFar) == partner) ++e;
      votes.push_back({partner, static_cast<std::uint32_t>(values.size()), Median(values)});
      it = e;
    }
    voteStart[a + 1] = static_cast<std::uint32_t>(votes.size());
  }
  grouped = {};
  std::vector<int> offset(n, 0);
  // The offset the partners of a agree on, with how many partners and QSOs agree; 0 when no
  // more than half of them do.
  struct Finding {
    int minutes = 0;
    std::uint32_t partners = 0, qsos = 0;
  };
  auto find = [&](std::uint32_t a) {
    values.clear();
    for (std::uint32_t k = voteStart[a]; k < voteStart[a + 1]; ++k)
      values.push_back(votes[k].minutes + offset[votes[k].partner]);
    Finding f;
    if (values.empty()) return f;
    const int m = Median(values);
    for (std::uint32_t k = voteStart[a]; k < voteStart[a + 1]; ++k)
      if (std::abs(votes[k].minutes + offset[votes[k].partner] - m) <= 1) ++f.partners, f.qsos += votes[k].qsos;
    if (std::abs(m) < kSmallestOffset || f.partners * 2 <= voteStart[a + 1] - voteStart[a] || f.qsos < kLeastSupport)
      return Finding{};
    f.minutes = m;
    return f;
  };
  std::vector<std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>> order;  // (partners, QSOs, log)
  std::vector<std::uint32_t> rest;  // logs that seem right so far, with partners
  for (std::uint32_t a = 0; a < n; ++a) {
    if (const Finding f = find(a); f.minutes != 0) order.emplace_back(f.partners, f.qsos, a);
    else if (voteStart[a + 1] > voteStart[a]) rest.push_back(a);
  }
  std::sort(order.begin(), order.end(), [](const auto& x, const auto& y) {
    if (std::get<0>(x) != std::get<0>(y)) return std::get<0>(x) > std::get<0>(y);
    if (std::get<1>(x) != std::get<1>(y)) return std::get<1>(x) > std::get<1>(y);
    return std::get<2>(x) < std::get<2>(y);
  });
  // Then the logs that seemed right, looked at again once the others are settled: a log whose
  // partners were off too shows its own offset only by their corrected times.
  for (int round = 0; round < 2; ++round) {
    for (const auto& [partners, qsos, a] : order) offset[a] = find(a).minutes;
    for (const std::uint32_t a : rest) offset[a] = find(a).minutes;
  }
  return offset;
}

}  // namespace vdx::check
