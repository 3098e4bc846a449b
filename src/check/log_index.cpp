#include "check/log_index.h"

#include <algorithm>
#include <numeric>
#include <tuple>
#include <utility>

namespace vdx::check {

LogIndex::LogIndex(const ContestLogs& logs) : logs_(logs), byCall_(logs.Qsos.size()), byTime_(logs.Qsos.size()) {
  std::iota(byCall_.begin(), byCall_.end(), 0u);
  std::iota(byTime_.begin(), byTime_.end(), 0u);
  const std::vector<CheckQso>& q = logs.Qsos;
  for (const CheckLog& log : logs.Logs) {
    if (log.Superseded) continue;
    const auto begin = static_cast<std::ptrdiff_t>(log.First);
    const auto end = begin + static_cast<std::ptrdiff_t>(log.Count);
    std::sort(byCall_.begin() + begin, byCall_.begin() + end, [&](std::uint32_t a, std::uint32_t b) {
      return std::tie(q[a].call, q[a].bandMode, q[a].time, a) < std::tie(q[b].call, q[b].bandMode, q[b].time, b);
    });
    std::sort(byTime_.begin() + begin, byTime_.begin() + end, [&](std::uint32_t a, std::uint32_t b) {
      return std::tie(q[a].bandMode, q[a].time, a) < std::tie(q[b].bandMode, q[b].time, b);
    });
  }
}

std::span<const std::uint32_t> LogIndex::ByCall(std::uint32_t log) const {
  const CheckLog& l = logs_.Logs[log];
  return std::span<const std::uint32_t>(byCall_).subspan(l.First, l.Count);
}

std::span<const std::uint32_t> LogIndex::Pair(std::uint32_t log, std::uint32_t call, std::uint32_t bandMode) const {
  const std::span<const std::uint32_t> s = ByCall(log);
  const std::vector<CheckQso>& q = logs_.Qsos;
  const auto lo = std::partition_point(s.begin(), s.end(), [&](std::uint32_t i) {
    return q[i].call < call || (q[i].call == call && q[i].bandMode < bandMode);
  });
  const auto hi = std::partition_point(lo, s.end(),
                                       [&](std::uint32_t i) { return q[i].call == call && q[i].bandMode == bandMode; });
  return {lo, hi};
}

std::span<const std::uint32_t> LogIndex::WithCall(std::uint32_t log, std::uint32_t call) const {
  const std::span<const std::uint32_t> s = ByCall(log);
  const std::vector<CheckQso>& q = logs_.Qsos;
  const auto lo = std::partition_point(s.begin(), s.end(), [&](std::uint32_t i) { return q[i].call < call; });
  const auto hi = std::partition_point(lo, s.end(), [&](std::uint32_t i) { return q[i].call == call; });
  return {lo, hi};
}

std::span<const std::uint32_t> LogIndex::From(std::uint32_t log, std::uint32_t bandMode, std::int32_t from) const {
  const CheckLog& l = logs_.Logs[log];
  const std::span<const std::uint32_t> s = std::span<const std::uint32_t>(byTime_).subspan(l.First, l.Count);
  const std::vector<CheckQso>& q = logs_.Qsos;
  const auto lo = std::partition_point(s.begin(), s.end(), [&](std::uint32_t i) {
    return q[i].bandMode < bandMode || (q[i].bandMode == bandMode && q[i].time < from);
  });
  const auto hi = std::partition_point(lo, s.end(), [&](std::uint32_t i) { return q[i].bandMode == bandMode; });
  return {lo, hi};
}

}  // namespace vdx::check
