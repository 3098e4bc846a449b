#include "check/contest_check.h"

#include <algorithm>
#include <cstdlib>
#include <span>
#include <string_view>
#include <unordered_map>

#include "check/call_edit.h"
#include "check/clock_offsets.h"
#include "check/log_index.h"
#include "check/checked_score.h"
#include "check/parallel.h"
#include "base/text.h"

namespace vdx::check {
namespace {

// Working marks in CheckQso::flags.
constexpr std::uint8_t kDupe = 1;       // repeats an earlier QSO of its log
constexpr std::uint8_t kOutside = 2;    // outside the period
constexpr std::uint8_t kWrongCall = 4;  // matched, with its callsign some edits from the right one
constexpr std::uint8_t kShifted = 8;    // its sent serial number was sent shifted (Checker::shifted_)

// At most this many QSOs of a log around one minute are looked at for a busted call.
constexpr size_t kScanLimit = 256;
// At most this many of the partner's QSOs logged under our callsign, the nearest in time, are
// candidates for one QSO (more only in a log of many dupes).
constexpr size_t kExactLimit = 4;
// At most this many logs whose callsigns are one edit from a callsign are looked at for a double
// bust.
constexpr size_t kNeighbourLimit = 64;
// A clear majority: at least this many logs, and at least two thirds of those that tell.
constexpr int kMajorityLogs = 3;
// What a pairing of two QSO lines costs, the cheapest pairings made first: per edit of a
// callsign, per exchange that does not agree with what the other side sent, per minute apart.
// An edit weighs a little more than an exchange copied wrong, and less than an exchange and a
// minute: a line with the right callsign but nothing else agreeing loses to a QSO whose
// callsign was busted and the rest fits, and of two lines as far in minutes the right callsign
// wins.
constexpr int kEditCost = 9, kExchangeCost = 8, kMinuteCost = 2;
// A pairing with a busted callsign needs its edits and wrong exchanges together to be at most
// this: one edit and one wrong exchange, two edits and both exchanges right. An edit with a
// wrong exchange is taken only for a callsign that is no known station (one that names a log,
// or that another log worked too): such a line is likelier a QSO with the station it names.
constexpr int kMostDoubt = 2;
// The minutes apart at most of two lines paired with both a busted callsign and a wrong exchange.
constexpr std::int64_t kMostDoubtMinutes = 2;
// What a line left unpaired costs where it had a candidate, against which one pairing is
// exchanged for two (Checker::Repair): a little more than an edit.
constexpr int kUnpairedCost = 10;
constexpr std::int64_t kNoNumber = -1;  // an exchange that is no serial number
// What a pairing with a struck line (X-QSO) costs more, less than a minute apart.
constexpr int kStruckCost = 1;

// A minute on some log's clock as the index takes it: a corrected time beyond a logged one's
// range is clamped (no line lies there).
std::int32_t Minute32(std::int64_t m) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(m, INT32_MIN + 1, INT32_MAX));
}

struct Pairing {
  std::uint32_t x, y;  // QSO lines of two logs
  std::uint8_t cost;
  std::uint8_t editsX, editsY;  // edits of each side's callsign from the other log's
};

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
    NameLogs();
    CountLoggers();
    MarkPeriod();
    TallyExchanges();
    MatchLines(false);
    if (FindShifts()) MatchLines(true);
    MatchDoubleBusts();
    MarkDupes();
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
  // A line the log struck out (X-QSO): matched, so that its partner keeps the QSO, but no claim
  // of the log's: no QSO of it, no vote, no worker of a callsign.
  bool Struck(std::uint32_t i) const { return q_[i].status == Status::Struck; }
  bool Free(std::uint32_t i) const { return q_[i].partner == kNone; }
  bool Near(std::uint32_t a, std::uint32_t b) const {
    if (q_[a].time == kNoTime || q_[b].time == kNoTime) return false;
    return std::llabs(Corrected(a) - Corrected(b)) <= o_.WindowMinutes;
  }
  // The log a callsign names: the log sent under it, else the log of the same station with or
  // without a portable part (UT0ZZ for UT0ZZ/P, UT0ZZ/P for UT0ZZ, UR/UT0ZZ) where cty.dat puts
  // both in one country; kNone when none.
  std::uint32_t LogFor(std::uint32_t call) const { return logFor_[call]; }

  void NameLogs() {
    const std::uint32_t calls = static_cast<std::uint32_t>(logs_.Calls.Size());
    logFor_.assign(calls, kNone);
    std::unordered_map<std::string_view, std::vector<std::uint32_t>> byBase;
    for (std::uint32_t l = 0; l < logs_.Logs.size(); ++l)
      if (!logs_.Logs[l].Superseded) byBase[BaseCall(logs_.Logs[l].Call)].push_back(l);
    for (std::uint32_t c = 0; c < calls; ++c) {
      if (const std::uint32_t l = logs_.LogOfCall(c); l != kNone) {
        logFor_[c] = l;
        continue;
      }
      const auto it = byBase.find(BaseCall(logs_.Calls[c]));
      if (it == byBase.end()) continue;
      const Text country(cty_.Lookup(logs_.Calls[c]).DxccPrefix);
      if (country.empty()) continue;
      for (const std::uint32_t l : it->second)
        if (cty_.Lookup(logs_.Logs[l].Call).DxccPrefix == country) {
          logFor_[c] = l;
          break;
        }
    }
    namesOf_.assign(logs_.Logs.size(), {});
    for (std::uint32_t c = 0; c < calls; ++c)
      if (logFor_[c] != kNone) namesOf_[logFor_[c]].push_back(c);
  }

  // A callsign of a station known apart from one line's word: it names a log, or two logs or
  // more logged it.
  bool Known(std::uint32_t call) const { return logFor_[call] != kNone || loggedBy_[call] > 1; }
  void CountLoggers() {
    loggedBy_.assign(logs_.Calls.Size(), 0);
    std::vector<std::uint32_t> last(logs_.Calls.Size(), kNone);
    for (std::uint32_t a = 0; a < logs_.Logs.size(); ++a) {
      const CheckLog& la = logs_.Logs[a];
      if (la.Superseded) continue;
      for (std::uint32_t i = la.First; i < la.First + la.Count; ++i) {
        const std::uint32_t c = q_[i].call;
        if (last[c] == a || Struck(i)) continue;
        last[c] = a;
        if (loggedBy_[c] < 2) ++loggedBy_[c];
      }
    }
  }

  // Edits from a logged callsign to a log's (0 when it names that log), at most limit + 1.
  int EditsTo(std::uint32_t call, std::uint32_t log, int limit) const {
    if (logFor_[call] == log) return 0;
    const std::string_view a = logs_.Calls[call], b = logs_.Logs[log].Call;
    int d = CallEdits(a, b, limit);
    const std::string_view ba = BaseCall(a), bb = BaseCall(b);
    if (d > 0 && ba != bb && (ba.size() != a.size() || bb.size() != b.size()))
      d = std::min(d, CallEdits(ba, bb, limit));
    return d;
  }
  // What a line's log sent as the matching weighs it: a fixed exchange as the majority of the
  // station's partners decided it, else the log's sent field.
  std::uint32_t Sent(std::uint32_t y) const {
    if (q_[y].flags & kShifted) return shifted_.at(y);
    const std::uint32_t d = decided_[logOfQso_[y]];
    return d != kNone ? d : q_[y].sent;
  }
  int Mismatches(std::uint32_t x, std::uint32_t y) const {
    return (q_[x].received != Sent(y) ? 1 : 0) + (q_[y].received != Sent(x) ? 1 : 0);
  }
  std::optional<Pairing> Price(std::uint32_t x, std::uint32_t y, int editsX, int editsY) const {
    const int mismatches = Mismatches(x, y);
    if (editsX + editsY > 0 && editsX + editsY + mismatches > kMostDoubt) return std::nullopt;
    if (mismatches > 0 && ((editsX > 0 && Known(q_[x].call)) || (editsY > 0 && Known(q_[y].call)))) return std::nullopt;
    const std::int64_t gap = std::min<std::int64_t>(std::llabs(Corrected(x) - Corrected(y)), o_.WindowMinutes);
    // Two slips in one QSO, a callsign and an exchange, are believed only of lines logged within
    // two minutes of each other (a clock a minute off that no offset corrects, and a minute of
    // logging): further apart, in a run of similar callsigns, the lines are likelier two QSOs, one
    // of them not logged by the other side.
    if (editsX + editsY > 0 && mismatches > 0 && gap > kMostDoubtMinutes) return std::nullopt;
    // Of a QSO logged twice, once struck out, the line claimed is the partner's match.
    const int cost = kEditCost * (editsX + editsY) + kExchangeCost * mismatches + kMinuteCost * static_cast<int>(gap) +
                     (Struck(x) || Struck(y) ? kStruckCost : 0);
    return Pairing{x, y, static_cast<std::uint8_t>(std::min(cost, 255)), static_cast<std::uint8_t>(editsX),
                   static_cast<std::uint8_t>(editsY)};
  }

  void MarkPeriod() {
    if (!o_.PeriodStart && !o_.PeriodEnd) return;
    auto outside = [&](std::int64_t t) {
      return (o_.PeriodStart && t < *o_.PeriodStart) || (o_.PeriodEnd && t >= *o_.PeriodEnd);
    };
    for (std::uint32_t i = 0; i < q_.size(); ++i) {
      if (logOfQso_[i] == kNone) continue;
      if (q_[i].time == kNoTime || outside(Corrected(i)) || (o_.Offsets == OffsetLines::Out && outside(q_[i].time)))
        q_[i].flags |= kOutside;
    }
  }

  // The exchange of a callsign's station is fixed (a home station's domestic code).
  bool FixedExchange(std::uint32_t call) {
    if (fixed_.size() < logs_.Calls.Size()) fixed_.resize(logs_.Calls.Size(), 2);
    if (fixed_[call] == 2)
      fixed_[call] = o_.Rules->ExchangeOf(cty_.Lookup(logs_.Calls[call]).DxccPrefix) == SentExchange::DomesticCode;
    return fixed_[call] == 1;
  }
  // The station a callsign names, as the votes count it: the callsign of the log it names (its
  // portable forms as one), else the callsign itself.
  std::uint32_t StationOf(std::uint32_t call) const {
    const std::uint32_t l = LogFor(call);
    return l != kNone ? logs_.Logs[l].CallId : call;
  }

  // What the logs copied from each station whose exchange is fixed: one vote per log, its first
  // line with the station in file order (never a dupe where the station sent no log, whose
  // repeats are the later lines). Then per log of such a station the exchange that a clear
  // majority of all votes tells, which the matching weighs its lines by.
  void TallyExchanges() {
    tallies_.assign(logs_.Calls.Size(), Tally{});
    std::vector<std::uint32_t> last(logs_.Calls.Size(), kNone);
    for (std::uint32_t a = 0; a < logs_.Logs.size(); ++a) {
      const CheckLog& la = logs_.Logs[a];
      if (la.Superseded) continue;
      for (std::uint32_t i = la.First; i < la.First + la.Count; ++i) {
        const std::uint32_t c = q_[i].call;
        if (LogFor(c) == a || Struck(i)) continue;
        const std::uint32_t station = StationOf(c);
        if (last[station] == a) continue;
        last[station] = a;
        if (!FixedExchange(station)) continue;
        const int n = ++votes_[VoteKey(station, q_[i].received)];
        Tally& t = tallies_[station];
        ++t.total;
        if (n > t.top) t.top = n, t.topExchange = q_[i].received;
      }
    }
    decided_.assign(logs_.Logs.size(), kNone);
    for (std::uint32_t b = 0; b < logs_.Logs.size(); ++b)
      if (!logs_.Logs[b].Superseded) decided_[b] = Majority(logs_.Logs[b].CallId, kNone);
  }

  // The candidates of one QSO line x of log a whose callsign names log b: b's lines on the band
  // and mode within the window logged under our callsign (dupes included, the nearest in time);
  // and, unless one of those fits without doubt, b's lines around that minute logged under a
  // callsign up to two edits from ours. A pairing where our callsign is the busted one is found
  // from the other side, whose callsign names our log.
  void CandidatesOf(std::uint32_t a, std::uint32_t x, std::uint32_t b, std::vector<Pairing>& out) const {
    const CheckQso& qx = q_[x];
    const std::int64_t at = Corrected(x) + offset_[b];  // the minute on b's clock
    int best = INT32_MAX;
    for (const std::uint32_t name : namesOf_[a]) {
      const std::span<const std::uint32_t> theirs = index_.Pair(b, name, qx.bandMode);
      if (theirs.empty()) continue;
      const std::span<const std::int32_t> times = index_.TimesOf(b, theirs);
      // Outwards from the first one not before our minute, nearest first.
      size_t hi = static_cast<size_t>(std::lower_bound(times.begin(), times.end(), at) - times.begin()), lo = hi;
      for (size_t taken = 0; taken < kExactLimit; ++taken) {
        const bool left = lo > 0 && times[lo - 1] != kNoTime && at - times[lo - 1] <= o_.WindowMinutes;
        const bool right = hi < times.size() && times[hi] - at <= o_.WindowMinutes;
        size_t k = 0;
        if (left && (!right || at - times[lo - 1] <= times[hi] - at)) k = --lo;
        else if (right) k = hi++;
        else break;
        if (const auto p = Price(x, theirs[k], 0, 0)) {
          out.push_back(*p);
          best = std::min<int>(best, p->cost);
        }
      }
    }
    if (best <= kMinuteCost) return;
    const std::int64_t from = at - o_.WindowMinutes;
    size_t looked = 0;
    for (const std::uint32_t y : index_.From(b, qx.bandMode, Minute32(from))) {
      if (++looked > kScanLimit || q_[y].time > at + o_.WindowMinutes) break;
      if (LogFor(q_[y].call) == a || q_[y].call == logs_.Logs[b].CallId) continue;
      const int e = EditsTo(q_[y].call, a, kMostDoubt);
      if (e == 0 || e > kMostDoubt) continue;
      if (const auto p = Price(x, y, 0, e)) out.push_back(*p);
    }
  }

  // Of a busted pairing, line `right` logged the other's callsign right and `busted` not, and an
  // exchange disagrees: true when the busted line's log holds, unpaired, a line under right's own
  // callsign on another band or mode near that minute whose exchanges both agree. That QSO was
  // logged on the wrong band, not under a wrong callsign.
  bool OtherBandFitsBetter(std::uint32_t right, std::uint32_t busted) const {
    if (Mismatches(right, busted) == 0) return false;
    const std::uint32_t mine = logOfQso_[right], theirs = logOfQso_[busted];
    for (const std::uint32_t name : namesOf_[mine])
      for (const std::uint32_t r : index_.WithCall(theirs, name))
        if (Free(r) && q_[r].bandMode != q_[busted].bandMode && Near(right, r) && Mismatches(right, r) == 0)
          return true;
    return false;
  }

  void Join(const Pairing& p) {
    q_[p.x].partner = p.y;
    q_[p.y].partner = p.x;
    if (p.editsX > 0) {
      q_[p.x].flags |= kWrongCall;
      q_[p.x].correct = logs_.Logs[logOfQso_[p.y]].CallId;
    }
    if (p.editsY > 0) {
      q_[p.y].flags |= kWrongCall;
      q_[p.y].correct = logs_.Logs[logOfQso_[p.x]].CallId;
    }
  }
  void Part(const Pairing& p) {
    for (const std::uint32_t i : {p.x, p.y}) {
      q_[i].partner = kNone;
      q_[i].flags &= static_cast<std::uint8_t>(~kWrongCall);
      q_[i].correct = kNone;
    }
  }
  bool Acceptable(const Pairing& p) const {
    return Free(p.x) && Free(p.y) &&
           !((p.editsX > 0 || p.editsY > 0) && OtherBandFitsBetter(p.editsY > 0 ? p.x : p.y, p.editsY > 0 ? p.y : p.x));
  }

  // Pairs the candidates cheapest first, each line at most once (the order within one cost
  // is the order found, which is the logs' order). Then, where a line left over has a candidate
  // taken by a line that has another candidate left over, the two pairings replace the one when
  // they cost less than it and two lines left unpaired: a run station that logged DL1ABC's call
  // as DL1ABD's and DL1ABD's as a third call keeps both QSOs, instead of the right callsign
  // with a wrong exchange taking the one and leaving the other two lines unmatched.
  void Pair(std::vector<Pairing>& all) {
    std::vector<std::uint32_t> start(257, 0);
    for (const Pairing& p : all) ++start[p.cost + 1u];
    for (size_t c = 0; c < 256; ++c) start[c + 1] += start[c];
    std::vector<std::uint32_t> order(all.size());
    for (std::uint32_t k = 0; k < all.size(); ++k) order[start[all[k].cost]++] = k;
    std::vector<bool> joined(all.size(), false);
    for (const std::uint32_t k : order) {
      if (!Acceptable(all[k])) continue;
      Join(all[k]);
      joined[k] = true;
    }
    Repair(all, joined);
  }

  // The exchange of one pairing for two (Pair): only pairings with a line left over take part,
  // and the pairings joined on the lines they share with them, so this reads little.
  void Repair(const std::vector<Pairing>& all, const std::vector<bool>& joined) {
    struct End {
      std::uint32_t line, pairing;
    };
    // The pairings with one free end, cheapest first (as `order` has them); read in the order
    // found, which follows the logs, and sorted after: far fewer than all.
    std::vector<std::uint32_t> looseOrder;
    for (std::uint32_t k = 0; k < all.size(); ++k)
      if (Free(all[k].x) != Free(all[k].y)) looseOrder.push_back(k);
    if (looseOrder.empty()) return;
    std::stable_sort(looseOrder.begin(), looseOrder.end(),
                     [&all](std::uint32_t a, std::uint32_t b) { return all[a].cost < all[b].cost; });
    // Both ends of each of them, by line, each line's cheapest first.
    std::vector<End> loose;
    loose.reserve(2 * looseOrder.size());
    for (const std::uint32_t k : looseOrder) {
      loose.push_back({all[k].x, k});
      loose.push_back({all[k].y, k});
    }
    std::stable_sort(loose.begin(), loose.end(), [](const End& a, const End& b) { return a.line < b.line; });
    const auto looseOf = [&loose](std::uint32_t line) {
      const auto [from, to] = std::equal_range(loose.begin(), loose.end(), End{line, 0},
                                               [](const End& a, const End& b) { return a.line < b.line; });
      return std::span<const End>(from, to);
    };
    std::vector<bool> isLoose(q_.size(), false);
    for (const End& e : loose) isLoose[e.line] = true;
    std::unordered_map<std::uint32_t, std::uint32_t> joinedOn;  // a line of `loose` paired -> its pairing
    for (std::uint32_t k = 0; k < all.size(); ++k)
      if (joined[k])
        for (const std::uint32_t i : {all[k].x, all[k].y})
          if (isLoose[i]) joinedOn[i] = k;
    const auto other = [](const Pairing& p, std::uint32_t i) { return p.x == i ? p.y : p.x; };
    for (const std::uint32_t k : looseOrder) {
      const Pairing& p = all[k];
      if (Free(p.x) == Free(p.y)) continue;
      const std::uint32_t x = Free(p.x) ? p.x : p.y, y = other(p, x);
      const auto held = joinedOn.find(y);
      if (held == joinedOn.end()) continue;
      const Pairing& old = all[held->second];
      if (q_[y].partner != other(old, y)) continue;  // changed since
      const std::uint32_t z = other(old, y);
      // z's cheapest candidate left over, other than x.
      std::uint32_t best = kNone;
      for (const End& e : looseOf(z)) {
        const std::uint32_t j = e.pairing;
        const std::uint32_t w = other(all[j], z);
        if (w == x || w == y || !Free(w)) continue;
        if (best == kNone || all[j].cost < all[best].cost) best = j;
      }
      if (best == kNone || p.cost + all[best].cost >= old.cost + 2 * kUnpairedCost) continue;
      Part(old);
      if (!Acceptable(p) || !Acceptable(all[best])) {
        Join(old);
        continue;
      }
      Join(p);
      Join(all[best]);
      joinedOn[x] = k;
      joinedOn[y] = k;
      joinedOn[z] = best;
      joinedOn[other(all[best], z)] = best;
    }
  }

  // Every line whose callsign names another log, with its candidates; then the pairing of all.
  // Again (shifted) for the lines left over between a log with shifted serial numbers and
  // another, priced now by the numbers sent.
  void MatchLines(bool shifted) {
    std::vector<std::vector<Pairing>> found(logs_.Logs.size());
    ParallelFor(logs_.Logs.size(), [&](unsigned, std::size_t l) {
      const std::uint32_t a = static_cast<std::uint32_t>(l);
      const CheckLog& la = logs_.Logs[a];
      if (la.Superseded) return;
      for (std::uint32_t i = la.First; i < la.First + la.Count; ++i) {
        if (q_[i].time == kNoTime) continue;
        const std::uint32_t b = LogFor(q_[i].call);
        if (b == kNone || b == a) continue;
        if (shifted && (!Free(i) || (!hasShift_[a] && !hasShift_[b]))) continue;
        CandidatesOf(a, i, b, found[l]);
      }
    });
    std::vector<Pairing> all;
    size_t total = 0;
    for (const auto& f : found) total += f.size();
    all.reserve(total);
    for (auto& f : found) {
      all.insert(all.end(), f.begin(), f.end());
      f = {};
    }
    Pair(all);
  }

  // A line left over whose callsign is one edit from another log's, which holds a line left
  // over around that minute under a callsign one edit from ours, the exchanges agreeing both
  // ways: each side busted the other's callsign. The logs one edit away are found by the texts
  // with one character dropped (a replaced, dropped, added or swapped character leaves one such
  // text in common), for the lines left over only.
  void MatchDoubleBusts() {
    std::unordered_map<Text, std::vector<std::uint32_t>> byDrop;
    auto drops = [](std::string_view call, auto&& f) {
      f(Text(call));
      for (size_t k = 0; k < call.size(); ++k) {
        if (k > 0 && call[k] == call[k - 1]) continue;
        Text t(call.substr(0, k));
        t.append(call.substr(k + 1));
        f(t);
      }
    };
    std::vector<Pairing> all;
    std::vector<std::uint32_t> near;
    for (std::uint32_t a = 0; a < logs_.Logs.size(); ++a) {
      const CheckLog& la = logs_.Logs[a];
      if (la.Superseded) continue;
      for (std::uint32_t i = la.First; i < la.First + la.Count; ++i) {
        if (!Free(i) || q_[i].time == kNoTime || (q_[i].flags & kOutside)) continue;
        if (byDrop.empty())
          for (std::uint32_t l = 0; l < logs_.Logs.size(); ++l)
            if (!logs_.Logs[l].Superseded)
              drops(logs_.Logs[l].Call, [&](const Text& t) {
                std::vector<std::uint32_t>& v = byDrop[t];
                if (v.empty() || v.back() != l) v.push_back(l);
              });
        near.clear();
        drops(logs_.Calls[q_[i].call], [&](const Text& t) {
          const auto it = byDrop.find(t);
          if (it == byDrop.end()) return;
          for (const std::uint32_t l : it->second)
            if (near.size() < kNeighbourLimit && l != a && l != LogFor(q_[i].call) &&
                std::find(near.begin(), near.end(), l) == near.end() && EditsTo(q_[i].call, l, 1) == 1)
              near.push_back(l);
        });
        size_t looked = 0;
        for (const std::uint32_t b : near) {
          const std::int64_t at = Corrected(i) + offset_[b];
          for (const std::uint32_t y : index_.From(b, q_[i].bandMode, Minute32(at - o_.WindowMinutes))) {
            if (++looked > kScanLimit || q_[y].time > at + o_.WindowMinutes) break;
            if (!Free(y) || LogFor(q_[y].call) == a || EditsTo(q_[y].call, a, 1) != 1) continue;
            if (const auto p = Price(i, y, 1, 1)) all.push_back(*p);
          }
        }
      }
    }
    Pair(all);
  }

  // Within one worked station (a callsign and its portable forms count as one), band and mode,
  // the line of the log inside the period that was matched, else its first, is the QSO; every
  // other one inside it repeats it. A busted callsign is no repeat of anything, nor repeated.
  void MarkDupes() {
    for (std::uint32_t l = 0; l < logs_.Logs.size(); ++l) {
      if (logs_.Logs[l].Superseded) continue;
      const std::span<const std::uint32_t> s = index_.ByCall(l);
      for (size_t i = 0; i < s.size();) {
        size_t e = i;
        const std::uint32_t call = q_[s[i]].call, bandMode = q_[s[i]].bandMode;
        while (e < s.size() && q_[s[e]].call == call && q_[s[e]].bandMode == bandMode) ++e;
        const std::uint32_t named = LogFor(call);
        if (named == kNone || namesOf_[named].size() == 1) {
          const std::span<const std::uint32_t> one[] = {s.subspan(i, e - i)};
          MarkGroup(one);
        } else if (FirstName(l, named, bandMode) == call) {
          // Each of the station's callsigns that this log used on the band and mode, as one.
          std::vector<std::span<const std::uint32_t>> parts;
          for (const std::uint32_t name : namesOf_[named]) parts.push_back(index_.Pair(l, name, bandMode));
          MarkGroup(parts);
        }
        i = e;
      }
    }
  }
  // The first of a log's callsigns of one station, by callsign number, with lines on the band
  // and mode: the one whose run marks the station's dupes.
  std::uint32_t FirstName(std::uint32_t log, std::uint32_t station, std::uint32_t bandMode) const {
    for (const std::uint32_t name : namesOf_[station])
      if (!index_.Pair(log, name, bandMode).empty()) return name;
    return kNone;
  }
  // The first is the first in time (a file out of time order as well); each repeat records the
  // line it repeats, which its report names.
  void MarkGroup(std::span<const std::span<const std::uint32_t>> parts) {
    auto counts = [&](std::uint32_t i) { return (q_[i].flags & (kOutside | kWrongCall)) == 0 && !Struck(i); };
    auto when = [&](std::uint32_t i) { return q_[i].time == kNoTime ? INT32_MAX : q_[i].time; };  // unread last
    auto earlier = [&](std::uint32_t i, std::uint32_t j) {
      return j == kNone || when(i) < when(j) || (when(i) == when(j) && i < j);
    };
    std::uint32_t matched = kNone, first = kNone;
    for (const auto& part : parts)
      for (const std::uint32_t i : part) {
        if (!counts(i)) continue;
        if (earlier(i, first)) first = i;
        if (!Free(i) && earlier(i, matched)) matched = i;
      }
    const std::uint32_t qso = matched != kNone ? matched : first;
    for (const auto& part : parts)
      for (const std::uint32_t i : part)
        if (counts(i) && i != qso) {
          q_[i].flags |= kDupe;
          q_[i].correct = qso;
        }
  }

  // How many logs worked each callsign.
  void CountWorkers() {
    workers_.assign(logs_.Calls.Size(), 0);
    std::vector<std::uint32_t> last(logs_.Calls.Size(), kNone);
    for (std::uint32_t a = 0; a < logs_.Logs.size(); ++a) {
      if (logs_.Logs[a].Superseded) continue;
      const CheckLog& la = logs_.Logs[a];
      for (std::uint32_t i = la.First; i < la.First + la.Count; ++i) {
        if (!Candidate(i) || Struck(i)) continue;
        const std::uint32_t c = q_[i].call;
        if (last[c] == a) continue;
        last[c] = a;
        ++workers_[c];
      }
    }
  }

  // The exchange that a clear majority of the other logs copied from a station whose exchange
  // is fixed (StationOf), or kNone. `mine` is this log's own vote (its first line with the
  // station), kNone for none. Taking this log's vote away takes one from one exchange: the
  // leader over every vote stays the leader or ties with another, and a tie is no clear
  // majority; so that leader decides.
  std::uint32_t Majority(std::uint32_t station, std::uint32_t mine) const {
    const Tally& t = tallies_[station];
    if (t.total == 0) return kNone;
    const int top = t.top - (mine == t.topExchange ? 1 : 0);
    const int total = t.total - (mine != kNone && votes_.contains(VoteKey(station, mine)) ? 1 : 0);
    if (top < kMajorityLogs || top * 3 < total * 2) return kNone;
    return t.topExchange;
  }

  // The serial numbers a log sent where they disagree with its partners' copies in one way: a
  // matched line whose partner copied the log's number shifted by d, where the matched lines
  // just before or just after it show the same shift by a clear majority, was sent shifted by d
  // (the partner copied what was sent: a log renumbered after a QSO was deleted); so was a line
  // whose partner copied some third number, where both sides show d. Each matched line looks at
  // most kShiftWindow lines each side.
  bool FindShifts() {
    hasShift_.assign(logs_.Logs.size(), 0);
    bool any = false;
    std::vector<std::int64_t> number(logs_.Exchanges.Size(), kNoNumber);
    for (std::uint32_t e = 0; e < logs_.Exchanges.Size(); ++e)
      if (const auto n = BoundedNumber(logs_.Exchanges[e], 9)) number[e] = *n;
    struct Copy {
      std::uint32_t line;
      std::int64_t delta;  // what the partner copied minus what the log says it sent
    };
    std::vector<Copy> copies;
    std::vector<std::int64_t> shift, between;  // per copy: the shift it was sent with, 0 for none
    for (std::uint32_t b = 0; b < logs_.Logs.size(); ++b) {
      const CheckLog& lb = logs_.Logs[b];
      if (lb.Superseded || FixedExchange(lb.CallId)) continue;
      copies.clear();
      bool shifted = false;
      for (std::uint32_t y = lb.First; y < lb.First + lb.Count; ++y) {
        if (q_[y].partner == kNone) continue;
        const std::int64_t sent = number[q_[y].sent], copied = number[q_[q_[y].partner].received];
        if (sent == kNoNumber || copied == kNoNumber) continue;
        copies.push_back({y, copied - sent});
        shifted |= copied != sent;
      }
      if (!shifted) continue;
      // A copy that agrees with the shift of the nearest copies on one side: with them, at least
      // three, two thirds of the copies looked at. Then a copy of some other number between two
      // lines so shifted (or after the last, before the first) was sent shifted too.
      shift.assign(copies.size(), 0);
      for (size_t k = 0; k < copies.size(); ++k) {
        const std::int64_t own = copies[k].delta;
        if (own == 0) continue;
        for (const int step : {-1, 1}) {
          int same = 1, seen = 1;
          for (size_t j = k; seen <= kShiftWindow && shift[k] == 0;) {
            if (step < 0 ? j == 0 : j + 1 == copies.size()) break;
            j = step < 0 ? j - 1 : j + 1;
            ++seen;
            same += copies[j].delta == own;
            if (same >= kMajorityLogs && same * 3 >= seen * 2) shift[k] = own;
          }
        }
      }
      between = shift;
      for (size_t k = 0; k < copies.size(); ++k) {
        if (shift[k] != 0) continue;
        const std::int64_t before = k > 0 ? shift[k - 1] : 0, after = k + 1 < copies.size() ? shift[k + 1] : 0;
        // A copy of the log's own number there is wrong too, told by the lines on both sides.
        const bool ends = copies[k].delta != 0;
        if (before != 0 && (after == before || (ends && k + 1 == copies.size()))) between[k] = before;
        else if (after != 0 && ends && k == 0) between[k] = after;
      }
      // Each line of the log with the shift of its copy; a line with no copy (left over, so
      // far) between two copies of one shift, or after the last, with that shift.
      size_t k = 0;
      std::int64_t last = 0;
      for (std::uint32_t y = lb.First; y < lb.First + lb.Count; ++y) {
        std::int64_t d = 0;
        if (k < copies.size() && copies[k].line == y) {
          d = last = between[k++];
        } else if (k == copies.size() || between[k] == last) {
          d = last;
        }
        if (d == 0 || number[q_[y].sent] == kNoNumber || number[q_[y].sent] + d < 0) continue;
        q_[y].flags |= kShifted;
        shifted_[y] = logs_.Exchanges.Intern(std::to_string(number[q_[y].sent] + d));
        hasShift_[b] = 1;
        any = true;
      }
    }
    return any;
  }

  // What the partner of line x is judged to have sent on its line y: a serial number shifted
  // (FindShifts); a fixed exchange as the majority of the other logs decides it (this log's own
  // vote `mine` left out); else the sent field of y.
  std::uint32_t SentTo(std::uint32_t y, std::uint32_t mine) const {
    if (q_[y].flags & kShifted) return shifted_.at(y);
    const std::uint32_t m = Majority(logs_.Logs[logOfQso_[y]].CallId, mine);
    return m != kNone ? m : q_[y].sent;
  }

  void GiveStatuses() {
    std::vector<std::uint32_t> firstWith(logs_.Calls.Size(), kNone);  // this log's vote per station
    caused_.assign(logs_.Logs.size(), {});
    for (std::uint32_t a = 0; a < logs_.Logs.size(); ++a) {
      const CheckLog& la = logs_.Logs[a];
      if (la.Superseded) continue;
      for (std::uint32_t i = la.First; i < la.First + la.Count; ++i) {
        CheckQso& x = q_[i];
        if (Struck(i)) continue;
        const std::uint32_t station = StationOf(x.call);
        if (firstWith[station] == kNone) firstWith[station] = x.received;
        if (x.flags & kOutside) {
          x.status = Status::OutOfPeriod;
        } else if (x.flags & kDupe) {
          x.status = Status::Dupe;
        } else if (x.partner != kNone) {
          if (x.flags & kWrongCall) {
            x.status = Status::BustedCall;
          } else if (const std::uint32_t sent = SentTo(x.partner, firstWith[station]); x.received != sent) {
            x.status = Status::BustedExch;
            x.correct = sent;
          } else {
            x.status = Status::Ok;
            // The other log's sent field would have cost this QSO.
            if (x.received != q_[x.partner].sent) caused_[logOfQso_[x.partner]].push_back(x.partner);
          }
        } else if (const std::uint32_t l = LogFor(x.call); l != kNone) {
          x.status = Status::Nil;
          x.correct = logs_.Logs[l].CallId;
          if (l != a) NoteOtherBand(i, l, la.CallId);
        } else if (const std::uint32_t m = FixedExchange(x.call) ? Majority(x.call, firstWith[x.call]) : kNone;
                   m != kNone && m != x.received) {
          x.status = Status::BustedExch;
          x.correct = m;
        } else {
          x.status = workers_[x.call] <= 1 ? Status::Unique : Status::Unverified;
        }
      }
      for (std::uint32_t i = la.First; i < la.First + la.Count; ++i) firstWith[StationOf(q_[i].call)] = kNone;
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

  void Span(CheckResult& out) const {
    std::vector<std::int32_t> times;
    if (!o_.PeriodStart || !o_.PeriodEnd) {
      times.reserve(q_.size());
      for (std::uint32_t i = 0; i < q_.size(); ++i)
        if (logOfQso_[i] != kNone && q_[i].time != kNoTime) times.push_back(static_cast<std::int32_t>(Corrected(i)));
    }
    if (!times.empty()) {
      auto middle = times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2);
      std::nth_element(times.begin(), middle, times.end());
      const std::int64_t median = *middle;
      std::int32_t first = INT32_MAX, last = INT32_MIN;
      for (const std::int32_t t : times)
        if (std::llabs(t - median) <= kSpanMinutes) first = std::min(first, t), last = std::max(last, t);
      out.Start = first;
      out.End = last + 1;
    }
    if (o_.PeriodStart) out.Start = *o_.PeriodStart;
    if (o_.PeriodEnd) out.End = *o_.PeriodEnd;
    if (out.Start == kNoTime || out.End == kNoTime) out.Start = out.End = kNoTime;
  }

  // The station's country and continent, and a home station's oblast.
  void Place(std::uint32_t a, LogResult& r) const {
    const CheckLog& la = logs_.Logs[a];
    const logs::CtyCountry where = cty_.Lookup(la.Call);
    if (where.Entity != nullptr) r.Country = where.Entity->Name;
    r.DxccPrefix = where.DxccPrefix;
    r.Continent = where.Continent;
    if (where.Entity == nullptr || !o_.Rules->IsHome(where.DxccPrefix)) return;
    std::uint32_t sent = r.DecidedExchange;
    if (sent == kNone) {
      std::unordered_map<std::uint32_t, std::uint32_t> times;
      std::uint32_t most = 0;
      for (std::uint32_t i = la.First; i < la.First + la.Count; ++i)
        if (const std::uint32_t n = ++times[q_[i].sent]; n > most) most = n, sent = q_[i].sent;
    }
    if (sent == kNone || logs_.Exchanges[sent].empty()) return;
    const std::string_view text = logs_.Exchanges[sent];
    r.Domestic = o_.Rules->DomesticCode(text).value_or(Text(text));
  }

  CheckResult Results() {
    CheckResult out;
    Span(out);
    out.Logs.resize(logs_.Logs.size());
    std::vector<std::uint32_t> kept;
    for (std::uint32_t a = 0; a < logs_.Logs.size(); ++a) {
      const CheckLog& la = logs_.Logs[a];
      if (la.Superseded) continue;
      kept.push_back(a);
      LogResult& r = out.Logs[a];
      r.ClockOffset = offset_[a];
      r.DecidedExchange = decided_[a];
      bool serials = false;
      for (std::uint32_t i = la.First; i < la.First + la.Count; ++i) {
        ++r.ByStatus[static_cast<int>(q_[i].status)];
        if (r.DecidedExchange != kNone && q_[i].sent != r.DecidedExchange) ++r.SentOverruled;
      }
      r.CausedErrors = std::move(caused_[a]);
      std::sort(r.CausedErrors.begin(), r.CausedErrors.end());
      for (const std::uint32_t i : r.CausedErrors) serials |= (q_[i].flags & kShifted) != 0;
      if (r.SentOverruled > 0) r.Review |= kReviewExchange;
      if (serials) r.Review |= kReviewSerials;
      if (std::abs(r.ClockOffset) >= kReviewOffsetMinutes) r.Review |= kReviewOffset;
      if (r.Review != 0) out.ReviewList.push_back(a);
      Place(a, r);
      for (int s = 0; s < kStatusCount; ++s) out.ByStatus[s] += r.ByStatus[s];
      out.Lines += la.Count - la.Struck;
      ++out.LogCount;
    }
    // The scores, log by log side by side: each worker with a contest core of its own.
    const ScoreKeeper scorer(logs_, cty_);
    std::vector<TContest> contests(WorkerCount(kept.size()));
    ParallelFor(kept.size(), [&](unsigned worker, std::size_t k) {
      LogResult& r = out.Logs[kept[k]];
      r.Claimed = scorer.ScoreLog(contests[worker], kept[k], false);
      // With every line counted the core sees the same QSOs again.
      const bool allCount = r.Valid() == static_cast<std::int64_t>(logs_.Logs[kept[k]].Count);
      r.Checked = allCount ? r.Claimed : scorer.ScoreLog(contests[worker], kept[k], true);
    });
    return out;
  }

  // The logs' votes for what a station whose exchange is fixed sends: per station and exchange
  // how many logs received it, and per station all votes and the exchange that most received.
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
  std::vector<std::uint32_t> logFor_;                // per callsign: the log it names (LogFor)
  std::vector<std::vector<std::uint32_t>> namesOf_;  // per log: the callsigns that name it
  std::vector<std::uint32_t> workers_;
  std::vector<std::uint8_t> loggedBy_;  // per callsign: how many logs logged it, at most 2
  std::vector<std::uint8_t> fixed_;     // per callsign: FixedExchange, 0 no, 1 yes, 2 not yet looked up
  std::unordered_map<std::uint64_t, int> votes_;
  std::vector<Tally> tallies_;                                // per station (StationOf)
  std::vector<std::uint32_t> decided_;                        // per log: its fixed exchange by all votes, or kNone
  std::unordered_map<std::uint32_t, std::uint32_t> shifted_;  // per kShifted line: the serial sent
  std::vector<std::uint8_t> hasShift_;                        // per log: some line kShifted
  std::vector<std::vector<std::uint32_t>> caused_;            // per log: LogResult::CausedErrors
};

}  // namespace

std::int64_t LogResult::Valid() const {
  return ByStatus[static_cast<int>(Status::Ok)] + ByStatus[static_cast<int>(Status::Unverified)] +
         ByStatus[static_cast<int>(Status::Unique)];
}

CheckResult CheckContest(ContestLogs& logs, const logs::CtyDat& cty, const CheckOptions& options) {
  return Checker(logs, cty, options).Run();
}

}  // namespace vdx::check
