#pragma once
// The clock offset of each log, told by its partners' logs.
//
// For every pair of logs that worked each other on a band and mode, each QSO of the one is
// paired with the other's QSO nearest in time (two time-ordered lists, one merge), and the
// difference kept when it is under kPairingMinutes; where none is that near (a clock off by
// hours, a date off by a day or a year), with the other's QSO of the same rank in time when
// both logged as many, at any size up to kLargestOffset. Each partner then gives one vote, the
// median of its near differences (of its far ones when it has none near) corrected by the
// partner's own offset; a log's offset is the median of its
// votes when more than half of its partners agree on it (within a minute), so a log whose clock
// was off shifts each partner by one vote among many, and a right clock is never blamed for the
// one wrong partner it worked most. The logs that seem off are settled in the order of how many
// partners agree with them, so a partner with no other evidence is judged against a settled
// log; then the others again, so a log whose partners were off too shows its offset by their
// corrected times. Linear in the QSO lines (apart from sorting each log's differences by partner and the
// logs that seem off); memory: one difference per pair found.
#include <cstdint>
#include <vector>

#include "check/contest_logs.h"
#include "check/log_index.h"

namespace vdx::check {

// How far apart two logs' times of one QSO can be and still tell an offset: an hour, and
// some minutes more.
inline constexpr int kPairingMinutes = 80;
// The largest offset told: some centuries, so that sums of offsets stay far inside an int.
inline constexpr std::int64_t kLargestOffset = std::int64_t{1} << 28;
// Offsets smaller than this are the spread of logging, not a clock that was off.
inline constexpr int kSmallestOffset = 2;
// An offset is told by at least this many differences that agree on it (within a minute): one
// QSO logged late is no clock that was off.
inline constexpr std::uint32_t kLeastSupport = 3;

// Minutes each log's clock was ahead of its partners' (behind when negative), one per
// ContestLogs::Logs; 0 for superseded logs and where nothing tells.
std::vector<int> ClockOffsets(const ContestLogs& logs, const LogIndex& index);

}  // namespace vdx::check
