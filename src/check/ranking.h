#pragma once
// The standings of a checked contest: each kept log's place in its category by checked score.
// Checklogs are listed after every category, unranked. Made once by the check; the results'
// writers only read it.
#include <cstdint>
#include <vector>

#include "check/contest_check.h"
#include "check/contest_logs.h"

namespace vdx::check {

struct Ranking {
  // The kept logs in the order published: categories by name, within each by rank (checked
  // score descending, callsign on a tie); then the checklogs by callsign.
  std::vector<std::uint32_t> Order;
  // Per ContestLogs::Logs: 1 for the best of its category; equal scores share a rank, and the
  // next score's rank counts every log above it (1, 1, 3). 0 for a superseded log and a checklog.
  std::vector<int> Rank;
};

Ranking RankLogs(const ContestLogs& logs, const CheckResult& result);

}  // namespace vdx::check
