#include "check/contest_check.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

#include "check/call_edit.h"
#include "check/clock_offsets.h"
#include "check/log_index.h"
#include "check/checked_score.h"
#include "check/parallel.h"

namespace vdx::check {
namespace {

// Working marks in CheckQso::flags.
constexpr std::uint8_t kDupe = 1;       // repeats an earlier QSO of its log
constexpr std::uint8_t kOutside = 2;    // outside the period
constexpr std::uint8_t kWrongCall = 4;  // matched, with its callsign one edit from the right one

// At most this many QSOs of a log around one minute are looked at for a busted call.
constexpr size_t kScanLimit = 256;
// A clear majority: at least this many logs, and at least two thirds of those that tell.
constexpr int kMajorityLogs = 3;

class Checker {
 public:
  Checker(ContestLogs& logs, const logs::CtyDat& cty, const CheckOptions& o)
      : logs_(logs), q_(logs.Qsos), cty_(cty), o_(o), index_(logs) {}

  CheckResult Run() {
    for (CheckQso& q : q_) {  // logs checked before are checked afresh
      q.partner = q.correct = kNone;
      q.flags = 0;
    }
    offset_ = ClockOffsets(logs_, index_);
    logOfQso_.assign(q_.size(), kNone);
    for (std::uint32_t l = 0; l < logs_.Logs.size(); ++l) {
      const CheckLog& log = logs_.Logs[l];
      if (log.Superseded) continue;
      for (std::uint32_t i = log.First; i < log.First + log.Count; ++i) logOfQso_[i] = l;
    }
    MarkPeriodAndDupes();
    MatchPairs();
    MatchBustedCalls(2);
    MatchBustedCalls(1);
    CountWorkers();
    GiveStatuses();
    return Results();
  }

 private:
  // The QSO's time on the contest's clock: the log's offset taken off.
  std::int64_t Corrected(std::uint32_t i) const {
    return static_cast<std::int64_t>(q_[i].time) - offset_[logOfQso_[i]];
  }
  bool Candidate(std::uint32_t i) const { return (q_[i].flags & kDupe) == 0; }
  bool Free(std::uint32_t i) const { return q_[i].partner == kNone; }
  bool Near(std::uint32_t a, std::uint32_t b) const {
    if (q_[a].time == kNoTime || q_[b].time == kNoTime) return false;
    return std::llabs(Corrected(a) - Corrected(b)) <= o_.WindowMinutes;
  }
  void Join(std::uint32_t a, std::uint32_t b) {
    q_[a].partner = b;
    q_[b].partner = a;
  }

  void MarkPeriodAndDupes() {
    for (std::uint32_t l = 0; l < logs_.Logs.size(); ++l) {
      if (logs_.Logs[l].Superseded) continue;
      const std::span<const std::uint32_t> s = index_.ByCall(l);
      for (const std::uint32_t i : s) {
        if (!o_.PeriodStart && !o_.PeriodEnd) break;
        const bool outside = q_[i].time == kNoTime || (o_.PeriodStart && Corrected(i) < *o_.PeriodStart) ||
                             (o_.PeriodEnd && Corrected(i) >= *o_.PeriodEnd);
        if (outside) q_[i].flags |= kOutside;
      }
      // Within a run of one callsign, band and mode, the first line of the log inside the
      // period is the QSO; every later one inside it repeats it.
      for (size_t i = 0; i < s.size();) {
        size_t e = i;
        std::uint32_t first = kNone;
        while (e < s.size() && q_[s[e]].call == q_[s[i]].call && q_[s[e]].bandMode == q_[s[i]].bandMode) {
          if ((q_[s[e]].flags & kOutside) == 0 && s[e] < first) first = s[e];
          ++e;
        }
        for (size_t k = i; k < e; ++k)
          if ((q_[s[k]].flags & kOutside) == 0 && s[k] != first) q_[s[k]].flags |= kDupe;
        i = e;
      }
    }
  }

  // Pairs QSOs of two time-ordered lists within the window, each at most once: a QSO takes the
  // earliest free one of the other list that is not too early for it (which pairs as many as
  // any pairing can).
  template <typename TakeA, typename TakeB>
  void Merge(std::span<const std::uint32_t> a, std::span<const std::uint32_t> b, TakeA takeA, TakeB takeB) {
    size_t j = 0;
    for (const std::uint32_t x : a) {
      if (!takeA(x) || q_[x].time == kNoTime) continue;
      while (j < b.size() &&
             (!takeB(b[j]) || q_[b[j]].time == kNoTime || Corrected(b[j]) < Corrected(x) - o_.WindowMinutes))
        ++j;
      if (j < b.size() && Near(x, b[j])) Join(x, b[j++]);
    }
  }

  void MatchPairs() {
    for (std::uint32_t a = 0; a < logs_.Logs.size(); ++a) {
      const CheckLog& la = logs_.Logs[a];
      if (la.Superseded) continue;
      const std::span<const std::uint32_t> s = index_.ByCall(a);
      for (size_t i = 0; i < s.size();) {
        size_t e = i;
        while (e < s.size() && q_[s[e]].call == q_[s[i]].call && q_[s[e]].bandMode == q_[s[i]].bandMode) ++e;
        const std::uint32_t b = logs_.LogOfCall(q_[s[i]].call);
        if (b != kNone && b > a) {
          const std::span<const std::uint32_t> mine = s.subspan(i, e - i);
          const std::span<const std::uint32_t> theirs = index_.Pair(b, la.CallId, q_[s[i]].bandMode);
          auto freeQso = [&](std::uint32_t x) { return Candidate(x) && Free(x); };
          auto freeDupe = [&](std::uint32_t x) { return !Candidate(x) && Free(x); };
          Merge(mine, theirs, freeQso, freeQso);
          // A QSO left over is still confirmed by a repeat of it in the other log.
          Merge(mine, theirs, freeQso, freeDupe);
          Merge(theirs, mine, freeQso, freeDupe);
        }
        i = e;
      }
    }
  }

  // A QSO left over whose worked station sent a log: that log's QSO left over around the same
  // minute, on the band and mode, logged with a callsign one edit from ours, was made with us.
  // What each side received must agree with what the other sent, in both directions (`agreeing`
  // 2) or at least one (1): two stations one edit apart on one band in one minute happen in a
  // busy contest, and the exchanges tell which one the QSO was with. The pass with both first, so
  // that a loose pairing cannot take a QSO that a sure one needs.
  void MatchBustedCalls(int agreeing) {
    for (std::uint32_t a = 0; a < logs_.Logs.size(); ++a) {
      const CheckLog& la = logs_.Logs[a];
      if (la.Superseded) continue;
      for (std::uint32_t i = la.First; i < la.First + la.Count; ++i) {
        if (!Candidate(i) || !Free(i) || q_[i].time == kNoTime) continue;
        const std::uint32_t l = logs_.LogOfCall(q_[i].call);
        if (l == kNone || l == a) continue;
        const std::int64_t from = Corrected(i) + offset_[l] - o_.WindowMinutes;
        const std::span<const std::uint32_t> around =
            index_.From(l, q_[i].bandMode, static_cast<std::int32_t>(std::max<std::int64_t>(from, INT32_MIN + 1)));
        std::uint32_t best = kNone;
        std::int64_t bestGap = 0;
        size_t looked = 0;
        for (const std::uint32_t r : around) {
          if (++looked > kScanLimit) break;
          const std::int64_t gap = std::llabs(Corrected(r) - Corrected(i));
          if (Corrected(r) > Corrected(i) + o_.WindowMinutes) break;
          if (!Candidate(r) || !Free(r) || q_[r].call == la.CallId) continue;
          if (!OneEditApart(logs_.Calls[q_[r].call], la.Call)) continue;
          const int agree = (q_[i].received == q_[r].sent ? 1 : 0) + (q_[r].received == q_[i].sent ? 1 : 0);
          if (agree < agreeing) continue;
          if (best == kNone || gap < bestGap) best = r, bestGap = gap;
        }
        if (best == kNone) continue;
        Join(i, best);
        q_[best].flags |= kWrongCall;
        q_[best].correct = la.CallId;
      }
    }
  }

  // How many logs worked each callsign, and what the logs received from UR stations that sent
  // none (one vote per log: its first QSO with the station).
  void CountWorkers() {
    workers_.assign(logs_.Calls.Size(), 0);
    std::vector<std::uint32_t> last(logs_.Calls.Size(), kNone);
    for (std::uint32_t a = 0; a < logs_.Logs.size(); ++a) {
      if (logs_.Logs[a].Superseded) continue;
      const CheckLog& la = logs_.Logs[a];
      for (std::uint32_t i = la.First; i < la.First + la.Count; ++i) {
        if (!Candidate(i)) continue;
        const std::uint32_t c = q_[i].call;
        if (last[c] == a) continue;
        last[c] = a;
        ++workers_[c];
        if (logs_.LogOfCall(c) == kNone && IsUr(c)) {
          const int n = ++votes_[VoteKey(c, q_[i].received)];
          Tally& t = tallies_[c];
          ++t.total;
          if (n > t.top) t.top = n, t.topExchange = q_[i].received;
        }
      }
    }
  }

  bool IsUr(std::uint32_t call) {
    if (ur_.size() < logs_.Calls.Size()) ur_.resize(logs_.Calls.Size(), 2);
    if (ur_[call] == 2) ur_[call] = UpperAscii(TrimControl(cty_.Lookup(logs_.Calls[call]).DxccPrefix)) == "UR";
    return ur_[call] == 1;
  }

  // The exchange that a clear majority of the other logs received from a UR station that sent
  // no log, or kNone. `mine` is this log's own vote (its first QSO with the station).
  // Taking this log's vote away takes one from one exchange: the leader over every vote stays
  // the leader or ties with another, and a tie is no clear majority; so that leader decides.
  std::uint32_t Majority(std::uint32_t call, std::uint32_t mine) const {
    const auto it = tallies_.find(call);
    if (it == tallies_.end()) return kNone;
    const Tally& t = it->second;
    const int top = t.top - (mine == t.topExchange ? 1 : 0);
    const int total = t.total - (votes_.contains(VoteKey(call, mine)) ? 1 : 0);
    if (top < kMajorityLogs || top * 3 < total * 2) return kNone;
    return t.topExchange;
  }

  void GiveStatuses() {
    std::vector<std::uint32_t> firstWith(logs_.Calls.Size(), kNone);  // this log's vote per station
    for (std::uint32_t a = 0; a < logs_.Logs.size(); ++a) {
      const CheckLog& la = logs_.Logs[a];
      if (la.Superseded) continue;
      for (std::uint32_t i = la.First; i < la.First + la.Count; ++i) {
        CheckQso& x = q_[i];
        if (Candidate(i) && firstWith[x.call] == kNone) firstWith[x.call] = x.received;
        if (x.flags & kOutside) {
          x.status = Status::OutOfPeriod;
        } else if (x.flags & kDupe) {
          x.status = Status::Dupe;
        } else if (x.partner != kNone) {
          if (x.flags & kWrongCall) {
            x.status = Status::BustedCall;
          } else if (x.received != q_[x.partner].sent) {
            x.status = Status::BustedExch;
            x.correct = q_[x.partner].sent;
          } else {
            x.status = Status::Ok;
          }
        } else if (const std::uint32_t l = logs_.LogOfCall(x.call); l != kNone) {
          x.status = Status::Nil;
          if (l != a) NoteOtherBand(i, l, la.CallId);
        } else if (const std::uint32_t m = IsUr(x.call) ? Majority(x.call, firstWith[x.call]) : kNone;
                   m != kNone && m != x.received) {
          x.status = Status::BustedExch;
          x.correct = m;
        } else {
          x.status = workers_[x.call] <= 1 ? Status::Unique : Status::Unverified;
        }
      }
      for (std::uint32_t i = la.First; i < la.First + la.Count; ++i) firstWith[q_[i].call] = kNone;
    }
  }

  // A nil QSO that the other log holds on another band or mode: that QSO, for the report. A log
  // has one QSO that is no dupe per callsign, band and mode, so per pair of logs this reads the
  // other's QSOs with us at most once per band and mode.
  void NoteOtherBand(std::uint32_t i, std::uint32_t other, std::uint32_t ourCall) {
    std::uint32_t best = kNone;
    std::int64_t bestGap = 0;
    for (const std::uint32_t r : index_.WithCall(other, ourCall)) {
      if (q_[r].bandMode == q_[i].bandMode || !Near(i, r)) continue;
      const std::int64_t gap = std::llabs(Corrected(r) - Corrected(i));
      if (best == kNone || gap < bestGap) best = r, bestGap = gap;
    }
    if (best == kNone) return;
    q_[i].partner = best;
  }

  CheckResult Results() {
    CheckResult out;
    out.Logs.resize(logs_.Logs.size());
    std::vector<std::uint32_t> kept;
    for (std::uint32_t a = 0; a < logs_.Logs.size(); ++a) {
      const CheckLog& la = logs_.Logs[a];
      if (la.Superseded) continue;
      kept.push_back(a);
      LogResult& r = out.Logs[a];
      r.ClockOffset = offset_[a];
      for (std::uint32_t i = la.First; i < la.First + la.Count; ++i) ++r.ByStatus[static_cast<int>(q_[i].status)];
      for (int s = 0; s < kStatusCount; ++s) out.ByStatus[s] += r.ByStatus[s];
      out.Lines += la.Count;
      ++out.LogCount;
    }
    // The scores, log by log side by side: each worker with a contest core of its own.
    const ScoreKeeper scorer(logs_, cty_);
    std::vector<TContest> contests(WorkerCount(kept.size()));
    ParallelFor(kept.size(), [&](unsigned worker, std::size_t k) {
      LogResult& r = out.Logs[kept[k]];
      r.Claimed = scorer.Score(contests[worker], kept[k], false);
      // With every line counted the core sees the same QSOs again.
      const bool allCount = r.Valid() == static_cast<std::int64_t>(logs_.Logs[kept[k]].Count);
      r.Checked = allCount ? r.Claimed : scorer.Score(contests[worker], kept[k], true);
    });
    return out;
  }

  // The logs' votes for what a UR station that sent no log sends: per station and exchange how
  // many logs received it, and per station all votes and the exchange that most received.
  static std::uint64_t VoteKey(std::uint32_t call, std::uint32_t exchange) {
    return static_cast<std::uint64_t>(call) << 32 | exchange;
  }
  struct Tally {
    int total = 0, top = 0;
    std::uint32_t topExchange = kNone;
  };

  ContestLogs& logs_;
  std::vector<CheckQso>& q_;
  const logs::CtyDat& cty_;
  const CheckOptions& o_;
  LogIndex index_;
  std::vector<int> offset_;
  std::vector<std::uint32_t> logOfQso_;
  std::vector<std::uint32_t> workers_;
  std::vector<std::uint8_t> ur_;  // per callsign: 0 no, 1 yes, 2 not yet looked up
  std::unordered_map<std::uint64_t, int> votes_;
  std::unordered_map<std::uint32_t, Tally> tallies_;
};

}  // namespace

std::int64_t LogResult::Valid() const {
  return ByStatus[static_cast<int>(Status::Ok)] + ByStatus[static_cast<int>(Status::Unverified)] +
         ByStatus[static_cast<int>(Status::Unique)];
}

std::array<std::int64_t, 14> ResultNumbers(const CheckLog& log, const LogResult& r) {
  return {r.Claimed.Score(),
          log.Count,
          r.Valid(),
          r.Of(Status::Dupe),
          r.Of(Status::Nil),
          r.Of(Status::BustedCall),
          r.Of(Status::BustedExch),
          r.Of(Status::Unverified),
          r.Of(Status::Unique),
          r.Checked.Points,
          r.Checked.Oblasts,
          r.Checked.Dxcc,
          r.Checked.Score(),
          r.ClockOffset};
}

CheckResult CheckContest(ContestLogs& logs, const logs::CtyDat& cty, const CheckOptions& options) {
  return Checker(logs, cty, options).Run();
}

}  // namespace vdx::check
