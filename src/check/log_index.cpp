/*
 * Sorts the QSO numbers of each log in two ways, so that lookups are binary searches that return
 * spans and copy nothing. One order is by callsign, band and mode, then time, with keys and times
 * copied alongside; the other is by band and mode, then time. All arrays run parallel to Qsos, and
 * a log's slice is the same First and Count in each. The index refers to the ContestLogs it was
 * built from, and it goes stale if lines are added or their callsigns, bands, modes or times
 * change.
 */
#include "check/log_index.h"

#include <algorithm>
#include <numeric>
#include <tuple>
#include <utility>

#include "check/parallel.h"

namespace vdx::check {

namespace {
// With the callsign in the high half, keys sort by callsign first, and all the keys of one
// callsign lie together.
std::uint64_t KeyOf(std::uint32_t call, std::uint32_t bandMode) {
  return static_cast<std::uint64_t>(call) << 32 | bandMode;
}
}  // namespace

LogIndex::LogIndex(const ContestLogs& logs)
    : logs_(logs),
      byCall_(logs.Qsos.size()),
      byTime_(logs.Qsos.size()),
      callKeys_(logs.Qsos.size()),
      callTimes_(logs.Qsos.size()) {
  std::iota(byCall_.begin(), byCall_.end(), 0u);
  std::iota(byTime_.begin(), byTime_.end(), 0u);
  const std::vector<CheckQso>& q = logs.Qsos;
  // Each log's slices alone, so the logs are sorted side by side.
  ParallelFor(logs.Logs.size(), [&](unsigned, std::size_t l) {
    const CheckLog& log = logs.Logs[l];
    // The slices of a superseded log stay unsorted and its keys unfilled, so lookups are
    // meaningful only for kept logs.
    if (log.Superseded) return;
    const auto begin = static_cast<std::ptrdiff_t>(log.First);
    const auto end = begin + static_cast<std::ptrdiff_t>(log.Count);
    // The QSO's number as the last key makes the order total: equal lines keep their file order,
    // whatever the sort or the threads do.
    std::sort(byCall_.begin() + begin, byCall_.begin() + end, [&](std::uint32_t a, std::uint32_t b) {
      return std::tie(q[a].call, q[a].bandMode, q[a].time, a) < std::tie(q[b].call, q[b].bandMode, q[b].time, b);
    });
    // Must follow the sort, as place k of the keys and times describes place k of byCall_. The
    // binary search then reads one flat array and does not jump about in Qsos.
    for (auto k = begin; k < end; ++k) {
      const CheckQso& x = q[byCall_[static_cast<size_t>(k)]];
      callKeys_[static_cast<size_t>(k)] = KeyOf(x.call, x.bandMode);
      callTimes_[static_cast<size_t>(k)] = x.time;
    }
    std::sort(byTime_.begin() + begin, byTime_.begin() + end, [&](std::uint32_t a, std::uint32_t b) {
      return std::tie(q[a].bandMode, q[a].time, a) < std::tie(q[b].bandMode, q[b].time, b);
    });
  });
}

std::span<const std::uint32_t> LogIndex::ByCall(std::uint32_t log) const {
  const CheckLog& l = logs_.Logs[log];
  return std::span<const std::uint32_t>(byCall_).subspan(l.First, l.Count);
}

std::span<const std::int32_t> LogIndex::TimesByCall(std::uint32_t log) const {
  const CheckLog& l = logs_.Logs[log];
  return std::span<const std::int32_t>(callTimes_).subspan(l.First, l.Count);
}

// The part must be a span cut from ByCall of the same log, since its place is worked out from the
// pointers.
std::span<const std::int32_t> LogIndex::TimesOf(std::uint32_t log, std::span<const std::uint32_t> part) const {
  const size_t at = static_cast<size_t>(part.data() - ByCall(log).data());
  return TimesByCall(log).subspan(at, part.size());
}

// Finds the keys from lo up to, but not including, hi. When there are none, both searches stop at
// the same place and the span is empty.
std::span<const std::uint32_t> LogIndex::KeyRange(std::uint32_t log, std::uint64_t lo, std::uint64_t hi) const {
  const CheckLog& l = logs_.Logs[log];
  const auto keys = std::span<const std::uint64_t>(callKeys_).subspan(l.First, l.Count);
  const auto from = std::lower_bound(keys.begin(), keys.end(), lo);
  const auto to = std::lower_bound(from, keys.end(), hi);
  return ByCall(log).subspan(static_cast<size_t>(from - keys.begin()), static_cast<size_t>(to - from));
}

std::span<const std::uint32_t> LogIndex::Pair(std::uint32_t log, std::uint32_t call, std::uint32_t bandMode) const {
  const std::uint64_t key = KeyOf(call, bandMode);
  return KeyRange(log, key, key + 1);
}

std::span<const std::uint32_t> LogIndex::WithCall(std::uint32_t log, std::uint32_t call) const {
  // Covers every band and mode of the callsign: for call 3 the keys from 3 << 32 up to 4 << 32.
  return KeyRange(log, KeyOf(call, 0), KeyOf(call, 0) + (std::uint64_t{1} << 32));
}

// Gives the lines of one band and mode from a minute on, in time order up to the last one; there
// is no upper limit, so the caller stops where its window ends. Lines without a readable time sort
// first, because kNoTime is the smallest value.
std::span<const std::uint32_t> LogIndex::From(std::uint32_t log, std::uint32_t bandMode, std::int32_t from) const {
  const CheckLog& l = logs_.Logs[log];
  const std::span<const std::uint32_t> s = std::span<const std::uint32_t>(byTime_).subspan(l.First, l.Count);
  const std::vector<CheckQso>& q = logs_.Qsos;
  const auto lo = std::partition_point(s.begin(), s.end(), [&](std::uint32_t i) {
    return q[i].bandMode < bandMode || (q[i].bandMode == bandMode && q[i].time < from);
  });
  // Starting at lo matters: lower bands and modes are already behind it, so the matching lines
  // come first, as partition_point requires.
  const auto hi = std::partition_point(lo, s.end(), [&](std::uint32_t i) { return q[i].bandMode == bandMode; });
  return {lo, hi};
}

}  // namespace vdx::check
