#pragma once
// The check of a whole contest: every QSO line of every log gets its status from the other
// logs, and every log its clock offset and its checked score.
//
// Steps, each linear in the QSO lines apart from the per-log sorts of the index:
// 1. each log's clock offset, from the time differences to its partners' logs, settled by a
//    majority of each log's partners (ClockOffsets): minutes, hours, or a date off by a day or a
//    year; the partners' QSOs are matched at the corrected times;
// 2. the log each callsign names: its own, else the same station's with or without a portable
//    part (UT0ZZ and UT0ZZ/P, UR/UT0ZZ) where cty.dat puts both in one country. Logging the
//    plain callsign of a portable station is accepted, as it scores the same;
// 3. out_of_period by the corrected times (with OffsetLines::Out also by the logged times);
//    the votes for the fixed exchange of every home station (its domestic code): one per log
//    that worked it, that log's first line with it;
// 4. the candidates of each QSO line whose callsign names a log: that log's lines on the band
//    and mode within the window under our callsign, dupes included (at most kExactLimit, the
//    nearest); unless one of them fits without doubt, that log's lines around the minute under a
//    callsign up to two edits from ours (Damerau: replace, drop, add, swap; at most kScanLimit
//    lines looked at). Each pairing is priced by edits, exchanges that disagree and minutes
//    apart; the cheapest are made first, one to one (a bucket sort by price), so a run that
//    logged two similar calls as one pairs each line with the station really worked. An edited
//    callsign with an exchange that disagrees is taken as busted only where it is no known
//    station (it names no log, and no other log worked it);
// 5. double busts, for the lines left over only: logs one edit from the logged callsign (found
//    by the texts with one character dropped, at most kNeighbourLimit), whose lines left over
//    around the minute logged a callsign one edit from ours, the exchanges agreeing;
// 6. the dupes among what is left: per worked station, band and mode the matched line, else the
//    first, is the QSO; a busted callsign is no repeat;
// 7. the serial numbers a log sent, where they disagree with what its partners copied in one
//    way (a shift from some line on, as a log renumbered after a QSO was deleted): a line's
//    number is taken as sent shifted when its partner copied it so and the matched lines just
//    before or just after it (at most kShiftWindow each side) show that shift by a clear
//    majority, and so is a line between two lines so shifted, whatever its partner copied;
//    one bounded look per matched line;
// 8. the statuses. The exchange a partner is judged by is what the other log sent, except that
//    a fixed exchange is what a clear majority of the other logs that worked the station copied
//    (the same rule whether the station sent a log or not: its own log's sent field, or nothing,
//    holds only where no clear majority tells), and a serial number is the shifted one of 7;
// 9. the scores through the contest core.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "check/contest_logs.h"
#include "logs/cty_dat.h"
#include "scoring/contest_rules.h"
#include "scoring/statistic.h"

namespace vdx::check {

// How the period judges the lines of a log whose clock offset was found: by their corrected
// times (Ok), or also by their logged times (Out: a line logged outside the period is
// out_of_period even where its corrected time is inside). Its partners' lines are judged by
// their own times either way, and keep their QSOs with it.
enum class OffsetLines : std::uint8_t { Ok, Out };

struct CheckOptions {
  int WindowMinutes = 5;
  // The contest period as minutes since 1970 (see MinutesOf): from Start up to End, the first
  // minute after it (a 24-hour contest from 12:00 ends at 12:00).
  std::optional<std::int32_t> PeriodStart, PeriodEnd;
  OffsetLines Offsets = OffsetLines::Ok;
  const ContestRules* Rules = &VondrelDx();  // which stations' exchange is fixed; never null
};

// Why a log is on the organisers' review list (bits of LogResult::Review).
enum ReviewReason : std::uint8_t {
  kReviewExchange = 1,  // its partners' majority decided a fixed exchange other than its sent field
  kReviewSerials = 2,   // its sent serial numbers disagree with what its partners copied, shifted
  kReviewOffset = 4,    // its clock or date was off by a day or more
};
// A clock offset of at least this many minutes (either way) puts a log on the review list.
inline constexpr int kReviewOffsetMinutes = 24 * 60;
// At most this many matched lines on each side of a line tell whether a log's sent serial
// numbers are shifted there.
inline constexpr int kShiftWindow = 5;

struct LogResult {
  // Minutes the log's clock was ahead (behind when negative); 0 when none was found. A date off
  // by a year is 525,600 (527,040 across a 29 February).
  int ClockOffset = 0;
  // For a station whose exchange is fixed (a home station's domestic code): the exchange
  // (ContestLogs::Exchanges) a clear majority of the logs that worked it copied, which its
  // partners are judged by; kNone when no clear majority tells (its log's sent field holds) or
  // its exchange is a serial number.
  std::uint32_t DecidedExchange = kNone;
  // The log's lines whose sent field is not DecidedExchange (0 when that is kNone).
  std::int64_t SentOverruled = 0;
  // The errors the log caused: its lines whose sent field disagrees with what the partner
  // copied, where the partner's copy was taken as what was really sent and the partner's QSO
  // counts (a fixed exchange decided by the majority, a serial number shifted), by index into
  // ContestLogs::Qsos in file order. The partner's line is Qsos[i].partner; what it copied is
  // that line's received.
  std::vector<std::uint32_t> CausedErrors;
  std::uint8_t Review = 0;  // ReviewReason bits; 0: not on the review list
  // Where the station is by its callsign (cty.dat): the country's name and DXCC prefix and the
  // continent, for the results' tables by place; empty where cty.dat places it nowhere.
  Text Country, DxccPrefix, Continent;
  // A home station's domestic code (its oblast): of DecidedExchange, else of the exchange its
  // log sent most; empty for other stations and for a log that sent none.
  Text Domestic;
  std::array<std::int64_t, kStatusCount> ByStatus{};
  Totals Claimed, Checked;  // every line scored alone; the lines that count
  std::int64_t Valid() const;
  std::int64_t Of(Status s) const { return ByStatus[static_cast<int>(s)]; }
};

struct CheckResult {
  std::vector<LogResult> Logs;            // one per ContestLogs::Logs (superseded ones left empty)
  std::vector<std::uint32_t> ReviewList;  // the logs (ContestLogs::Logs) with Review set, in order
  std::array<std::int64_t, kStatusCount> ByStatus{};
  std::int64_t Lines = 0;
  int LogCount = 0;
  // The contest's minutes, from Start up to End, the first after it: the period where given,
  // else from the earliest to the latest QSO at its corrected time, leaving out times more than a
  // week from the contest's median (a wrong date); kNoTime when no line has a time.
  std::int32_t Start = kNoTime, End = kNoTime;
};

// A time this far (minutes) from the contest's median is taken as a wrong date when the
// contest's span is found from its QSOs.
inline constexpr std::int32_t kSpanMinutes = 7 * 24 * 60;

// Fills every kept log's QSO statuses, partners and corrections in `logs`.
CheckResult CheckContest(ContestLogs& logs, const logs::CtyDat& cty, const CheckOptions& options);

}  // namespace vdx::check
