#pragma once
// The check of a whole contest: every QSO line of every log gets its status from the other
// logs, and every log its clock offset and its checked score.
//
// Steps, each linear in the QSO lines apart from the per-log sorts of the index:
// 1. each log's clock offset, from the time differences to its partners' logs, settled by a
//    majority of each log's partners (ClockOffsets);
// 2. the log each callsign names: its own, else the same station's with or without a portable
//    part (UT0ZZ and UT0ZZ/P, UR/UT0ZZ) where cty.dat puts both in one country. Logging the
//    plain callsign of a portable station is accepted, as it scores the same;
// 3. out_of_period by the corrected times;
// 4. the candidates of each QSO line whose callsign names a log: that log's lines on the band
//    and mode within the window under our callsign, dupes included (at most kExactLimit, the
//    nearest); unless one of them fits without doubt, that log's lines around the minute under a
//    callsign up to two edits from ours (Damerau: replace, drop, add, swap; at most kScanLimit
//    lines looked at). Each pairing is priced by edits, exchanges that disagree and minutes
//    apart; the cheapest are made first, one to one (a bucket sort by price), so a run that
//    logged two similar calls as one pairs each line with the station really worked;
// 5. double busts, for the lines left over only: logs one edit from the logged callsign (found
//    by the texts with one character dropped, at most kNeighbourLimit), whose lines left over
//    around the minute logged a callsign one edit from ours, the exchanges agreeing;
// 6. the dupes among what is left: per worked station, band and mode the matched line, else the
//    first, is the QSO; a busted callsign is no repeat;
// 7. the statuses, with the majority rule for UR stations that sent no log;
// 8. the scores through the contest core.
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
  std::int64_t Valid() const;
  std::int64_t Of(Status s) const { return ByStatus[static_cast<int>(s)]; }
};

struct CheckResult {
  std::vector<LogResult> Logs;  // one per ContestLogs::Logs (superseded ones left empty)
  std::array<std::int64_t, kStatusCount> ByStatus{};
  std::int64_t Lines = 0;
  int LogCount = 0;
};

// Fills every kept log's QSO statuses, partners and corrections in `logs`.
CheckResult CheckContest(ContestLogs& logs, const logs::CtyDat& cty, const CheckOptions& options);

}  // namespace vdx::check
