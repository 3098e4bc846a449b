#pragma once
// The report an entrant receives for its log (reports/CALL.txt, and on its page), and the
// organisers' review list (review.txt, review.csv), as UTF-8 text.
//
// A report's parts, in order: the log's header (category, file, the files it superseded, the
// clock offset found); claimed against checked score; per band the QSO lines, dupes, nil,
// busted and counted; every removed line with the reason, the right callsign or exchange, the
// partner's own line quoted and the clock offsets used; the uniques with the callsigns of the
// contest they may have been meant as; the stations that busted this log's callsign or
// exchange; the errors this log caused (its sent field overruled by what its partners copied).
//
// The review list names the logs an organiser should look at: those that caused others'
// errors, those whose clock or date was off by an hour or more, and the files superseded by a
// later one of the same callsign.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "check/contest_check.h"
#include "check/contest_logs.h"

namespace vdx::check {

// A unique's possible calls: callsigns of the contest's logs, and callsigns at least this many
// logs worked, at most two edits from the unique's.
inline constexpr int kPossibleCallWorkers = 3;
// At most this many possible calls per unique, the nearest first.
inline constexpr size_t kPossibleCallsShown = 3;
// A clock offset of at least this many minutes (either way) is on the review list.
inline constexpr int kReviewListOffsetMinutes = 60;

// The reports of one contest: what they share (the callsigns a unique may have been meant as,
// the files each log superseded) made once, each report then in time linear in its own lines
// and its partners'. Const and safe to use from several threads; `logs` and `result` must
// outlive it.
class LogReports {
 public:
  LogReports(const ContestLogs& logs, const CheckResult& result);

  Text Report(std::uint32_t log) const;
  // review.txt: the logs to look at, by reason, each reason's logs the weightiest first.
  Text ReviewText() const;
  // review.csv: call,file,reason,count,detail; a row per log and reason, in ReviewText's order.
  Text ReviewCsv() const;

  // Up to kPossibleCallsShown callsigns (ContestLogs::Calls) of the contest at most two edits
  // from the callsign, the fewest edits first, then the callsigns of logs, then the most worked;
  // never `own`, the callsign of the log that worked it (no station works itself).
  std::vector<std::uint32_t> PossibleCalls(std::uint32_t call, std::uint32_t own = kNone) const;

 private:
  struct ReviewRow {
    std::uint32_t Log;
    const char* Reason;  // the csv's reason code
    std::int64_t Count;
    Text Detail;
  };
  std::vector<std::vector<ReviewRow>> ReviewSections() const;

  const ContestLogs& logs_;
  const CheckResult& result_;
  std::vector<std::uint32_t> workers_;  // per callsign: how many kept logs worked it
  std::vector<std::uint32_t> pool_;     // the callsigns a unique may have been meant as
  // The texts of the pool's callsigns with up to two characters dropped, to the pool's entries
  // that make them: two callsigns at most two edits apart share one such text.
  std::unordered_map<Text, std::vector<std::uint32_t>> drops_;
  std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> superseded_;  // log in force -> files it replaced
};

// The report of one log, as UTF-8 text (LogReports made for it alone).
Text LogReport(const ContestLogs& logs, const CheckResult& result, std::uint32_t log);

// A clock offset (minutes ahead, behind when negative) as a report says it: "none", "1 h ahead",
// "365 days behind", "1 h 30 min ahead".
Text OffsetShort(int minutes);

// How the log in force among several of one callsign was told, as a report says it.
Text ReceivedByText(ReceivedBy how);
// The files a log in force superseded (their names) and how it was told: "UT0ZZ.log (received
// earlier by the files' modification times; not checked)".
Text SupersededText(const ContestLogs& logs, const CheckLog& inForce);

}  // namespace vdx::check
