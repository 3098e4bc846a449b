#pragma once
// The check of a whole contest: every QSO line of every log gets its status from the other
// logs, and every log its clock offset and its checked score.
//
// Steps, each linear in the QSO lines apart from the per-log sorts of the index:
// 1. each log's clock offset, from the time differences to its partners' logs (ClockOffsets);
// 2. out_of_period by the corrected times, then the dupes among the rest;
// 3. each QSO with the other log's QSO of the same pair, band and mode within the window, at
//    most one each (a time-ordered merge of the two short lists);
// 4. the busted calls: for a QSO left over, the worked station's log is searched around that
//    minute for a QSO left over whose callsign is one edit from ours, and whose exchanges agree
//    with ours (both ways first, then at least one way). Only the QSOs of one log
//    within the window are looked at, never the callsigns one edit away, so no shape of
//    callsigns makes this step grow faster than the QSOs (at most kScanLimit per QSO);
// 5. the statuses, with the majority rule for UR stations that sent no log;
// 6. the scores through the contest core.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "check/contest_logs.h"
#include "logs/cty_dat.h"
#include "scoring/statistic.h"

namespace vdx::check {

struct CheckOptions {
  int WindowMinutes = 5;
  // The contest period as minutes since 1970 (see MinutesOf): from Start up to End, the first
  // minute after it (a 24-hour contest from 12:00 ends at 12:00).
  std::optional<std::int32_t> PeriodStart, PeriodEnd;
};

struct LogResult {
  int ClockOffset = 0;  // minutes the log's clock was ahead (behind when negative); 0 when none was found
  std::array<std::int64_t, kStatusCount> ByStatus{};
  Totals Claimed, Checked;  // every line scored alone; the lines that count
  int Rank = 0;             // within the category, by checked score
  std::int64_t Valid() const;
  std::int64_t Of(Status s) const { return ByStatus[static_cast<int>(s)]; }
};

// The numbers of a log's row in the results (after rank, callsign and category), in the order
// of the published columns: claimed score, QSO lines, valid, dupe, nil, busted_call,
// busted_exch, unverified, unique, points, oblast, dxcc, checked score, clock offset.
std::array<std::int64_t, 14> ResultNumbers(const CheckLog& log, const LogResult& r);

struct CheckResult {
  std::vector<LogResult> Logs;  // one per ContestLogs::Logs (superseded ones left empty)
  std::array<std::int64_t, kStatusCount> ByStatus{};
  std::int64_t Lines = 0;
  int LogCount = 0;
};

// Fills every kept log's QSO statuses, partners and corrections in `logs`.
CheckResult CheckContest(ContestLogs& logs, const logs::CtyDat& cty, const CheckOptions& options);

}  // namespace vdx::check
