#pragma once
// Two orders of each log's QSOs, for the check's lookups: by (worked callsign, band and mode,
// time), which puts a pair of stations' QSOs on one band side by side; and by (band and mode,
// time), which finds what a log holds around a minute. Built by sorting each log alone
// (O(n log n) in its own QSOs, the logs side by side); each lookup is a bisection of one log's
// slice.
#include <cstdint>
#include <span>
#include <vector>

#include "check/contest_logs.h"

namespace vdx::check {

class LogIndex {
 public:
  explicit LogIndex(const ContestLogs& logs);

  // The log's QSOs with the callsign on the band and mode, in time order.
  std::span<const std::uint32_t> Pair(std::uint32_t log, std::uint32_t call, std::uint32_t bandMode) const;
  // The log's QSOs with the callsign on any band and mode.
  std::span<const std::uint32_t> WithCall(std::uint32_t log, std::uint32_t call) const;
  // The log's QSOs on the band and mode logged from minute `from` on, in time order.
  std::span<const std::uint32_t> From(std::uint32_t log, std::uint32_t bandMode, std::int32_t from) const;
  // The log's QSOs by callsign (then band and mode, then time).
  std::span<const std::uint32_t> ByCall(std::uint32_t log) const;
  // The logged times of the QSOs of ByCall(log), in the same order; of a part of it (as Pair
  // and WithCall give) with TimesOf. Read in order, beside the keys a bisection just read.
  std::span<const std::int32_t> TimesByCall(std::uint32_t log) const;
  std::span<const std::int32_t> TimesOf(std::uint32_t log, std::span<const std::uint32_t> part) const;

 private:
  // The slice of a log's entries in byCall_ whose keys lie in [lo, hi).
  std::span<const std::uint32_t> KeyRange(std::uint32_t log, std::uint64_t lo, std::uint64_t hi) const;

  const ContestLogs& logs_;
  std::vector<std::uint32_t> byCall_, byTime_;  // one slice per log, where its QSOs are in Qsos
  // Beside byCall_, each entry's callsign and band-mode as one number (call << 32 | bandMode):
  // a bisection reads one array in order instead of a QSO per step.
  std::vector<std::uint64_t> callKeys_;
  std::vector<std::int32_t> callTimes_;  // beside byCall_: each entry's time
};

}  // namespace vdx::check
