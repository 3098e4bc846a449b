#include "check/log_report.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <tuple>

#include "base/code_page.h"
#include "base/escape.h"
#include "base/paths.h"
#include "base/text.h"
#include "check/call_edit.h"

namespace vdx::check {
namespace {

// Callsigns longer than this are neither possible calls nor looked up for them (no station's
// callsign is; the texts with two characters dropped grow with the square of the length).
constexpr size_t kLongestPossibleCall = 16;
// At most this many of the pool's callsigns are measured for one unique.
constexpr size_t kPossibleScan = 256;
// A section's lines start under the text after a report line's head.
constexpr size_t kQuoteIndent = 12;

Text Plural(std::int64_t n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + Text(n == 1 ? one : many);
}

// A span of minutes as a reader says it: "45 minutes", "2 h", "1 h 30 min", "1 day 2 h".
Text DurationText(int minutes) {
  const int a = std::abs(minutes);
  if (a < 60) return Plural(a, "minute", "minutes");
  Text t;
  if (a >= 1440) t = Plural(a / 1440, "day", "days");
  if (a % 1440 / 60 != 0) t += (t.empty() ? "" : " ") + std::to_string(a % 1440 / 60) + " h";
  if (a % 60 != 0) t += " " + std::to_string(a % 60) + " min";
  return t;
}

Text OffsetText(int minutes) {
  if (minutes == 0) return "none found";
  return OffsetShort(minutes) + " (" + Plural(std::abs(minutes), "minute", "minutes") +
         "; times corrected before matching)";
}

Text TotalsRow(std::string_view label, std::int64_t qsos, std::int64_t points, std::int64_t oblasts, std::int64_t dxcc,
               std::int64_t score) {
  return PadRight(label, 10) + PadLeft(std::to_string(qsos), 7) + PadLeft(std::to_string(points), 8) +
         PadLeft(std::to_string(oblasts), 9) + PadLeft(std::to_string(dxcc), 6) + PadLeft(std::to_string(score), 10) +
         "\n";
}
Text TotalsRow(std::string_view label, const Totals& t) {
  return TotalsRow(label, t.Qsos, t.Points, t.Oblasts, t.Dxcc, t.Score());
}

// An exchange as the report shows it: "-" for none.
Text ExchangeText(const ContestLogs& logs, std::uint32_t e) {
  const std::string_view s = logs.Exchanges[e];
  return s.empty() ? Text("-") : Text(s);
}

// The log whose lines hold Qsos[i] (the logs' lines lie in Qsos in the order the logs were added).
std::uint32_t LogOfLine(const ContestLogs& logs, std::uint32_t i) {
  const auto it = std::upper_bound(logs.Logs.begin(), logs.Logs.end(), i,
                                   [](std::uint32_t v, const CheckLog& l) { return v < l.First; });
  return static_cast<std::uint32_t>(it - logs.Logs.begin()) - 1;
}

// A line of a log as its log holds it: "DL1ABC's line 6: UT0ZZ 14 CW 2026-12-19 1201, sent 2,
// received UR05" (exchanges as compared: trimmed, upper-cased, a number without leading zeros).
Text QuotedLine(const ContestLogs& logs, std::uint32_t i) {
  const CheckQso& q = logs.Qsos[i];
  const CheckLog& l = logs.Logs[LogOfLine(logs, i)];
  return l.Call + "'s line " + std::to_string(q.line) + ": " + Text(logs.Calls[q.call]) + " " + Text(logs.BandText(q)) +
         " " + Text(logs.ModeText(q)) + " " + MinuteText(q.time) + ", sent " + ExchangeText(logs, q.sent) +
         ", received " + ExchangeText(logs, q.received);
}

// A report line's head: the line, callsign, band, mode and time as logged.
Text LineHead(const ContestLogs& logs, const CheckQso& q) {
  return "line " + PadLeft(std::to_string(q.line), 5) + "  " + PadRight(logs.Calls[q.call], 12) + " " +
         PadRight(logs.BandText(q), 4) + " " + PadRight(logs.ModeText(q), 4) + " " +
         (q.time == kNoTime ? Text("(no time)      ") : MinuteText(q.time)) + "  ";
}

Text Indented(std::string_view text) { return Text(kQuoteIndent, ' ') + Text(text) + "\n"; }

// The order of bands in the per-band table: by frequency, texts that are no number after them.
std::tuple<bool, double, std::string_view> BandOrder(std::string_view band) {
  double mhz = 0;
  const auto [end, ec] = std::from_chars(band.data(), band.data() + band.size(), mhz);
  const bool number = ec == std::errc() && end == band.data() + band.size();
  return {!number, number ? mhz : 0.0, band};
}

// Every text of the callsign with up to two characters dropped (the callsign itself too), each
// once: two callsigns at most two edits apart (a swap of neighbours is one) share one of them.
std::vector<Text> DropTexts(std::string_view call) {
  std::vector<Text> out{Text(call)};
  for (size_t k = 0; k < call.size(); ++k) {
    Text one(call.substr(0, k));
    one.append(call.substr(k + 1));
    for (size_t j = 0; j < one.size(); ++j) {
      Text two(std::string_view(one).substr(0, j));
      two.append(std::string_view(one).substr(j + 1));
      out.push_back(std::move(two));
    }
    out.push_back(std::move(one));
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// Per band of a log: its lines and what the check made of them.
struct BandCounts {
  std::int64_t lines = 0, dupes = 0, nil = 0, busted = 0, out = 0, counted = 0;
  void Add(Status s) {
    ++lines;
    if (Counts(s)) ++counted;
    else if (s == Status::Dupe) ++dupes;
    else if (s == Status::Nil) ++nil;
    else if (s == Status::BustedCall || s == Status::BustedExch) ++busted;
    else ++out;
  }
  Text Row(std::string_view label) const {
    return PadRight(label, 8) + PadLeft(std::to_string(lines), 6) + PadLeft(std::to_string(dupes), 7) +
           PadLeft(std::to_string(nil), 6) + PadLeft(std::to_string(busted), 8) + PadLeft(std::to_string(out), 6) +
           PadLeft(std::to_string(counted), 9) + "\n";
  }
};

// A path's folders, outermost first.
std::vector<std::filesystem::path> Folders(const CheckLog& l) {
  const std::filesystem::path parent = Utf8Path(l.File).lexically_normal().parent_path();
  return {parent.begin(), parent.end()};
}

// The name a log's file goes by in the reports: its name, or where another file of its callsign
// has the same name (received into folders of their own), its path from the folders they share.
Text FileName(const ContestLogs& logs, std::uint32_t log) {
  const CheckLog& l = logs.Logs[log];
  const std::filesystem::path file = Utf8Path(l.File).lexically_normal();
  const std::uint32_t inForce = l.Superseded && l.SupersededBy != kNone ? l.SupersededBy : log;
  std::vector<std::uint32_t> same = logs.Logs[inForce].Replaces;
  same.push_back(inForce);
  std::vector<std::filesystem::path> shared = Folders(l);
  bool clash = false;
  for (const std::uint32_t o : same) {
    if (o == log || Utf8Path(logs.Logs[o].File).filename() != file.filename()) continue;
    clash = true;
    const std::vector<std::filesystem::path> theirs = Folders(logs.Logs[o]);
    shared.resize(std::mismatch(shared.begin(), shared.end(), theirs.begin(), theirs.end()).first - shared.begin());
  }
  if (!clash) return Utf8Text(file.filename());
  std::filesystem::path shown;
  auto part = file.begin();
  for (size_t k = 0; k < shared.size() && part != file.end(); ++k) ++part;
  for (; part != file.end(); ++part) shown /= *part;
  return Utf8Text(shown.empty() ? file : shown);
}

}  // namespace

LogReports::LogReports(const ContestLogs& logs, const CheckResult& result) : logs_(logs), result_(result) {
  const std::uint32_t calls = logs.Calls.Size();
  workers_.assign(calls, 0);
  std::vector<std::uint32_t> last(calls, kNone);
  std::vector<std::uint8_t> inPool(calls, 0);
  for (std::uint32_t a = 0; a < logs.Logs.size(); ++a) {
    const CheckLog& l = logs.Logs[a];
    if (l.Superseded) {
      if (l.SupersededBy != kNone) superseded_[l.SupersededBy].push_back(a);
      continue;
    }
    if (!inPool[l.CallId]) pool_.push_back(l.CallId), inPool[l.CallId] = 1;
    for (std::uint32_t i = l.First; i < l.First + l.Count; ++i) {
      const std::uint32_t c = logs.Qsos[i].call;
      if (last[c] == a) continue;
      last[c] = a;
      ++workers_[c];
    }
  }
  for (std::uint32_t c = 0; c < calls; ++c)
    if (!inPool[c] && workers_[c] >= kPossibleCallWorkers) pool_.push_back(c), inPool[c] = 1;
  for (std::uint32_t k = 0; k < pool_.size(); ++k) {
    const std::string_view call = logs.Calls[pool_[k]];
    if (call.empty() || call.size() > kLongestPossibleCall) continue;
    for (Text& t : DropTexts(call)) drops_[std::move(t)].push_back(k);
  }
}

std::vector<std::uint32_t> LogReports::PossibleCalls(std::uint32_t call, std::uint32_t own) const {
  const std::string_view text = logs_.Calls[call];
  if (text.empty() || text.size() > kLongestPossibleCall) return {};
  struct Near {
    int edits;
    bool noLog;
    std::uint32_t workers;
    std::string_view text;
    std::uint32_t call;
  };
  std::vector<Near> found;
  std::vector<std::uint32_t> seen;
  for (const Text& t : DropTexts(text)) {
    const auto it = drops_.find(t);
    if (it == drops_.end()) continue;
    for (const std::uint32_t k : it->second) {
      if (seen.size() >= kPossibleScan) break;
      if (pool_[k] == call || pool_[k] == own || std::find(seen.begin(), seen.end(), k) != seen.end()) continue;
      seen.push_back(k);
      const std::string_view other = logs_.Calls[pool_[k]];
      const int edits = CallEdits(text, other, 2);
      if (edits <= 2) found.push_back({edits, logs_.LogOfCall(pool_[k]) == kNone, workers_[pool_[k]], other, pool_[k]});
    }
  }
  std::sort(found.begin(), found.end(), [](const Near& a, const Near& b) {
    return std::tie(a.edits, a.noLog, b.workers, a.text) < std::tie(b.edits, b.noLog, a.workers, b.text);
  });
  std::vector<std::uint32_t> out;
  for (size_t k = 0; k < found.size() && k < kPossibleCallsShown; ++k) out.push_back(found[k].call);
  return out;
}

Text LogReports::Report(std::uint32_t log) const {
  const ContestLogs& logs = logs_;
  const CheckLog& l = logs.Logs[log];
  const LogResult& r = result_.Logs[log];
  auto offsetOf = [&](std::uint32_t other) { return result_.Logs[other].ClockOffset; };
  Text out;
  out += "Vondrel DX Contest, log check of " + l.Call + "\n";
  out += "Category: " + l.Category + "\n";
  out += "Log file: " + FileName(logs, log) + "\n";
  if (!l.Replaces.empty()) out += "Superseded: " + SupersededText(logs, l) + "\n";
  for (const EntryWarning& w : l.Warnings) out += "Warning: " + w.What + "\n";
  out += "Clock offset: " + OffsetText(r.ClockOffset) + "\n";
  if (r.DecidedExchange != kNone) {
    out += "Your exchange as your partners copied it: " + ExchangeText(logs, r.DecidedExchange);
    if (r.SentOverruled > 0)
      out += " (a clear majority of the logs that worked you; your log's sent field differs on " +
             Plural(r.SentOverruled, "line", "lines") + ")";
    out += "\n";
  }

  out += "\nScore         QSOs  Points  Oblasts  DXCC     Score\n";
  out += TotalsRow("Claimed", r.Claimed);
  out += TotalsRow("Checked", r.Checked);
  out += TotalsRow("Removed", r.Claimed.Qsos - r.Checked.Qsos, r.Claimed.Points - r.Checked.Points,
                   r.Claimed.Oblasts - r.Checked.Oblasts, r.Claimed.Dxcc - r.Checked.Dxcc,
                   r.Claimed.Score() - r.Checked.Score());
  out += "\nQSO lines " + std::to_string(l.Claimed()) + ": " + std::to_string(r.Valid()) + " count (" +
         std::to_string(r.Of(Status::Ok)) + " confirmed, " + std::to_string(r.Of(Status::Unverified)) +
         " unverified, " + std::to_string(r.Of(Status::Unique)) +
         " unique); removed: " + std::to_string(r.Of(Status::Dupe)) + " dupe, " + std::to_string(r.Of(Status::Nil)) +
         " nil, " + std::to_string(r.Of(Status::BustedCall)) + " busted call, " +
         std::to_string(r.Of(Status::BustedExch)) + " busted exchange, " + std::to_string(r.Of(Status::OutOfPeriod)) +
         " out of period\n";
  if (l.Struck > 0)
    out += "X-QSO lines " + std::to_string(l.Struck) +
           ": struck out in your log, not counted; they confirm your partners' QSOs\n";

  // Per band, by frequency.
  // A log may hold thousands of distinct band texts (frequencies outside every band): each
  // line finds its band's row through the index, not by a walk along the rows.
  std::vector<std::pair<std::uint32_t, BandCounts>> bands;
  std::unordered_map<std::uint32_t, size_t> rowOfBand;
  BandCounts total;
  for (std::uint32_t i = l.First; i < l.First + l.Count; ++i) {
    const CheckQso& q = logs.Qsos[i];
    if (q.status == Status::Struck) continue;  // no line claimed
    const std::uint32_t band = logs.BandModes[q.bandMode].Band;
    const auto [row, added] = rowOfBand.try_emplace(band, bands.size());
    if (added) bands.emplace_back(band, BandCounts{});
    bands[row->second].second.Add(q.status);
    total.Add(q.status);
  }
  std::sort(bands.begin(), bands.end(), [&](const auto& a, const auto& b) {
    return BandOrder(logs.Bands[a.first]) < BandOrder(logs.Bands[b.first]);
  });
  out += "\nBand      QSOs  Dupes   NIL  Busted   Out  Counted\n";
  for (const auto& [band, counts] : bands) out += counts.Row(logs.Bands[band]);
  out += total.Row("Total");

  Text removed, uniques, bustedYou, struck;
  for (std::uint32_t i = l.First; i < l.First + l.Count; ++i) {
    const CheckQso& q = logs.Qsos[i];
    const Text head = LineHead(logs, q);
    const bool matched = q.partner != kNone && logs.Qsos[q.partner].partner == i;
    if (q.status == Status::Struck) {
      struck +=
          head +
          (matched ? logs.Logs[LogOfLine(logs, q.partner)].Call + " keeps its QSO" : Text("no partner's line found")) +
          "\n";
      if (matched) struck += Indented(QuotedLine(logs, q.partner));
      continue;
    }
    if (matched) {
      // What our signal or sending cost the partner: its line, busted against ours, whatever
      // became of our own line (a double bust, a bust of ours against its wrong copy).
      const CheckQso& p = logs.Qsos[q.partner];
      const Text& other = logs.Logs[LogOfLine(logs, q.partner)].Call;
      if (p.status == Status::BustedCall)
        bustedYou +=
            head + other + " logged you as " + Text(logs.Calls[p.call]) + "\n" + Indented(QuotedLine(logs, q.partner));
      else if (p.status == Status::BustedExch)
        bustedYou += head + other + " copied " + ExchangeText(logs, p.received) + ", you sent " +
                     ExchangeText(logs, p.correct) + "\n" + Indented(QuotedLine(logs, q.partner));
    }
    if (q.status == Status::Unique) {
      uniques += head + "unique: no other log has " + Text(logs.Calls[q.call]);
      const std::vector<std::uint32_t> possible = PossibleCalls(q.call, l.CallId);
      for (size_t k = 0; k < possible.size(); ++k) {
        const std::uint32_t c = possible[k];
        uniques +=
            (k == 0 ? "; possible calls: " : ", ") + Text(logs.Calls[c]) + " (" +
            (logs.LogOfCall(c) != kNone ? Text("sent a log") : Plural(workers_[c], "log worked it", "logs worked it")) +
            ")";
      }
      uniques += "\n";
      continue;
    }
    if (Counts(q.status)) continue;
    const std::uint32_t pl = q.partner == kNone ? kNone : LogOfLine(logs, q.partner);
    const Text partnerCall = pl != kNone ? logs.Logs[pl].Call
                             : q.status == Status::BustedCall || (q.status == Status::Nil && q.correct != kNone)
                                 ? Text(logs.Calls[q.correct])
                                 : Text(logs.Calls[q.call]);
    Text why;
    switch (q.status) {
      case Status::Dupe: why = "dupe of line " + std::to_string(logs.Qsos[q.correct].line); break;
      case Status::OutOfPeriod: why = "out of the contest period"; break;
      case Status::Nil:
        why = "not in " + partnerCall + "'s log";
        if (q.time == kNoTime) why += " (its date or time cannot be read)";
        if (q.partner != kNone) {
          const CheckQso& p = logs.Qsos[q.partner];
          why += "; it shows " + l.Call + " on " + Text(logs.BandText(p)) + " " + Text(logs.ModeText(p)) + " at " +
                 ClockText(p.time) + " (line " + std::to_string(p.line) + ")";
        }
        break;
      case Status::BustedCall: {
        const CheckQso& p = logs.Qsos[q.partner];
        // What the partner logged: our callsign, a portable form of it, or a bust of it too.
        why = "busted: logged " + Text(logs.Calls[q.call]) + ", " + partnerCall + "'s log shows " +
              Text(logs.Calls[p.call]) + " at " + ClockText(p.time) + "; the call is " + Text(logs.Calls[q.correct]);
        break;
      }
      case Status::BustedExch:
        why = "busted exchange: logged " + ExchangeText(logs, q.received) + ", the exchange sent was " +
              ExchangeText(logs, q.correct);
        if (q.partner != kNone) {
          const CheckQso& p = logs.Qsos[q.partner];
          if (p.sent != q.correct) {
            why += " (" + partnerCall + "'s log says " + ExchangeText(logs, p.sent) + "; " +
                   (result_.Logs[pl].DecidedExchange == q.correct ? "a clear majority of its partners copied "
                                                                  : "its partners copied its numbers as sent ") +
                   ExchangeText(logs, q.correct) + ")";
          }
        } else {
          why += " (a clear majority of the logs that worked " + Text(logs.Calls[q.call]) + " copied it)";
        }
        break;
      default: break;
    }
    removed += head + why + "\n";
    if (q.partner != kNone) removed += Indented(QuotedLine(logs, q.partner));
    // The log the line was looked for in: the partner's, or for a nil the log that lacks it,
    // whose clock offset decided where it was looked for as much as ours.
    const std::uint32_t lookedIn = pl != kNone               ? pl
                                   : q.status == Status::Nil ? logs.LogOfCall(q.correct != kNone ? q.correct : q.call)
                                                             : kNone;
    if (lookedIn != kNone && (r.ClockOffset != 0 || offsetOf(lookedIn) != 0))
      removed += Indented("clock offsets used: yours " + OffsetShort(r.ClockOffset) + ", " + logs.Logs[lookedIn].Call +
                          "'s " + OffsetShort(offsetOf(lookedIn)));
    else if (lookedIn == kNone && q.status == Status::OutOfPeriod && r.ClockOffset != 0)
      removed += Indented("clock offset used: yours " + OffsetShort(r.ClockOffset));
  }

  // The errors this log caused: its sent field, overruled by what the partner copied.
  Text caused;
  for (const std::uint32_t i : r.CausedErrors) {
    const CheckQso& q = logs.Qsos[i];
    const CheckQso& p = logs.Qsos[q.partner];
    const Text& other = logs.Logs[LogOfLine(logs, q.partner)].Call;
    caused += LineHead(logs, q) + "your log says sent " + ExchangeText(logs, q.sent) + "; " + other + " copied " +
              ExchangeText(logs, p.received) +
              (p.received == r.DecidedExchange ? Text(", as a clear majority of your partners did")
                                               : Text(", your numbers sent shifted from there on")) +
              "\n" + Indented(QuotedLine(logs, q.partner));
  }

  out += "\nRemoved QSOs\n";
  out += removed.empty() ? Text("none\n") : removed;
  if (!struck.empty())
    out += "\nX-QSO lines (struck out in your log: not counted for you, but for your partner)\n" + struck;
  out += "\nUnique QSOs (counted, no other log worked the station)\n";
  out += uniques.empty() ? Text("none\n") : uniques;
  out += "\nStations that busted your call or your exchange (their loss, not yours)\n";
  out += bustedYou.empty() ? Text("none\n") : bustedYou;
  out +=
      "\nErrors your log caused (what you logged as sent, overruled by your partners' copies; they keep "
      "their QSOs)\n";
  out += caused.empty() ? Text("none\n") : caused;
  // The reasons of review.txt that concern this log's own lines.
  Text why;
  if (r.Review & kReviewExchange) why += "your sent exchange overruled";
  if (r.Review & kReviewSerials) why += Text(why.empty() ? "" : ", ") + "your serial numbers sent shifted";
  if (std::abs(r.ClockOffset) >= kReviewListOffsetMinutes)
    why += Text(why.empty() ? "" : ", ") + "your clock " + OffsetShort(r.ClockOffset);
  if (!why.empty()) out += "\nOn the organisers' review list: " + why + "\n";
  // Each text from the log stands between ASCII of the report's own, so the whole report reads
  // as its texts do one by one.
  return LogTextUtf8(out);
}

std::vector<std::vector<LogReports::ReviewRow>> LogReports::ReviewSections() const {
  const ContestLogs& logs = logs_;
  std::vector<ReviewRow> caused, offsets, superseded, contradicted;
  for (std::uint32_t a = 0; a < logs.Logs.size(); ++a) {
    const CheckLog& l = logs.Logs[a];
    if (l.Superseded) {
      superseded.push_back({a, "superseded", 1,
                            FileName(logs, a) + " replaced by " +
                                (l.SupersededBy != kNone ? FileName(logs, l.SupersededBy) : Text("?")) + " (" +
                                ReceivedByText(l.SupersededHow) + ")"});
      continue;
    }
    const LogResult& r = result_.Logs[a];
    if (r.Review & (kReviewExchange | kReviewSerials)) {
      Text detail;
      if (r.Review & kReviewExchange)
        detail = "its partners copied " + ExchangeText(logs, r.DecidedExchange) + "; its sent field differs on " +
                 Plural(r.SentOverruled, "line", "lines");
      if (r.Review & kReviewSerials)
        detail += Text(detail.empty() ? "" : "; ") + "its serial numbers sent shifted from what it logged";
      caused.push_back({a, (r.Review & kReviewExchange) ? "exchange" : "serials",
                        static_cast<std::int64_t>(r.CausedErrors.size()), detail});
    }
    if (std::abs(r.ClockOffset) >= kReviewListOffsetMinutes)
      offsets.push_back({a, "clock_offset", r.ClockOffset,
                         "clock " + OffsetShort(r.ClockOffset) + (r.ClockOffset > 0 ? " of" : "") + " its partners' (" +
                             Plural(std::abs(r.ClockOffset), "minute", "minutes") + ")"});
    for (const EntryWarning& w : l.Warnings)
      if (w.Kind == EntryWarningKind::BandOfEntry || w.Kind == EntryWarningKind::ModeOfEntry)
        contradicted.push_back(
            {a, w.Kind == EntryWarningKind::BandOfEntry ? "category_band" : "category_mode", 1, w.What});
  }
  auto byCall = [&](const ReviewRow& a, const ReviewRow& b) {
    return std::tie(logs.Logs[a.Log].Call, a.Log) < std::tie(logs.Logs[b.Log].Call, b.Log);
  };
  auto weightiest = [&](const ReviewRow& a, const ReviewRow& b) {
    const std::int64_t wa = std::abs(a.Count), wb = std::abs(b.Count);
    return wa != wb ? wa > wb : byCall(a, b);
  };
  std::sort(caused.begin(), caused.end(), weightiest);
  std::sort(offsets.begin(), offsets.end(), weightiest);
  std::sort(superseded.begin(), superseded.end(), byCall);
  std::sort(contradicted.begin(), contradicted.end(), byCall);
  return {caused, offsets, superseded, contradicted};
}

Text LogReports::ReviewText() const {
  static constexpr std::array<std::string_view, 4> kTitles = {
      "Logs that caused others' errors (their sent field overruled by their partners' copies)",
      "Clock or date offsets of an hour or more", "Superseded files (a later file of the same callsign counts)",
      "Categories their QSOs contradict"};
  const auto sections = ReviewSections();
  Text out = "Vondrel DX Contest, review list for the organisers\n";
  for (size_t s = 0; s < sections.size(); ++s) {
    out += "\n" + Text(kTitles[s]) + "\n";
    if (sections[s].empty()) out += "none\n";
    for (const ReviewRow& row : sections[s]) {
      const CheckLog& l = logs_.Logs[row.Log];
      out += PadRight(l.Call, 12) + " ";
      if (s == 0) out += PadLeft(std::to_string(row.Count), 5) + " errors  ";
      out += row.Detail + "\n";
    }
  }
  return LogTextUtf8(out);
}

Text LogReports::ReviewCsv() const {
  Text csv = "call,file,reason,count,detail\n";
  for (const auto& section : ReviewSections())
    for (const ReviewRow& row : section) {
      const CheckLog& l = logs_.Logs[row.Log];
      AppendCsvField(csv, LogTextUtf8(l.Call));
      csv += ',';
      AppendCsvField(csv, LogTextUtf8(FileName(logs_, row.Log)));
      csv += ',';
      csv += row.Reason;
      csv += ',' + std::to_string(row.Count) + ',';
      AppendCsvField(csv, LogTextUtf8(row.Detail));
      csv += '\n';
    }
  return csv;
}

Text LogReport(const ContestLogs& logs, const CheckResult& result, std::uint32_t log) {
  return LogReports(logs, result).Report(log);
}

Text OffsetShort(int minutes) {
  if (minutes == 0) return "none";
  return DurationText(minutes) + (minutes > 0 ? " ahead" : " behind");
}

Text ReceivedByText(ReceivedBy how) {
  switch (how) {
    case ReceivedBy::Modification: return "by the files' modification times";
    case ReceivedBy::OrderList: return "by the order list";
    case ReceivedBy::Added: break;
  }
  return "in the order given";
}

Text SupersededText(const ContestLogs& logs, const CheckLog& inForce) {
  Text files;
  for (const std::uint32_t r : inForce.Replaces) files.append(files.empty() ? "" : ", ").append(FileName(logs, r));
  const ReceivedBy how = logs.Logs[inForce.Replaces.front()].SupersededHow;
  return files + " (received earlier " + ReceivedByText(how) + "; not checked)";
}

}  // namespace vdx::check
