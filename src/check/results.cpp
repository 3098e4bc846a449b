#include "check/results.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <unordered_map>

#include "base/code_page.h"
#include "base/escape.h"
#include "check/file_names.h"
#include "check/output_file.h"
#include "check/parallel.h"
#include "check/web_page.h"
#include "logs/file_bytes.h"

namespace vdx::check {
namespace {

const char* const kResultColumns =
    "rank,call,category,claimed_score,qsos,valid,dupe,nil,busted_call,busted_exch,unverified,unique,points,"
    "oblast,dxcc,score,clock_offset";

// The log that holds a QSO's partner: the right callsign's for a busted call, else the worked one's.
std::uint32_t PartnerLog(const ContestLogs& logs, const CheckQso& q) {
  return logs.LogOfCall(q.status == Status::BustedCall ? q.correct : q.call);
}

Text OffsetText(int minutes) {
  if (minutes == 0) return "none found";
  const int m = minutes < 0 ? -minutes : minutes;
  Text t = std::to_string(m) + (m == 1 ? " minute " : " minutes ") + (minutes > 0 ? "ahead" : "behind");
  return t + " (times corrected before matching)";
}

Text Pad(std::string_view s, size_t width) {
  Text t(s);
  if (t.size() < width) t.append(width - t.size(), ' ');
  return t;
}

Text PadLeft(const Text& s, size_t width) { return s.size() < width ? Text(width - s.size(), ' ') + s : s; }

Text TotalsRow(std::string_view label, const Totals& t) {
  return Pad(label, 10) + PadLeft(std::to_string(t.Qsos), 7) + PadLeft(std::to_string(t.Points), 8) +
         PadLeft(std::to_string(t.Oblasts), 9) + PadLeft(std::to_string(t.Dxcc), 6) +
         PadLeft(std::to_string(t.Score()), 10) + "\n";
}

}  // namespace

std::vector<std::uint32_t> RankLogs(const ContestLogs& logs, CheckResult& result) {
  std::vector<std::uint32_t> order;
  for (std::uint32_t i = 0; i < logs.Logs.size(); ++i)
    if (!logs.Logs[i].Superseded) order.push_back(i);
  std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    const CheckLog &la = logs.Logs[a], &lb = logs.Logs[b];
    if (la.Category != lb.Category) return la.Category < lb.Category;
    const std::int64_t sa = result.Logs[a].Checked.Score(), sb = result.Logs[b].Checked.Score();
    if (sa != sb) return sa > sb;
    return la.Call < lb.Call;
  });
  size_t categoryStart = 0;
  for (size_t k = 0; k < order.size(); ++k) {
    LogResult& r = result.Logs[order[k]];
    if (k == 0 || logs.Logs[order[k - 1]].Category != logs.Logs[order[k]].Category) {
      categoryStart = k;
      r.Rank = 1;
    } else if (result.Logs[order[k - 1]].Checked.Score() == r.Checked.Score()) {
      r.Rank = result.Logs[order[k - 1]].Rank;
    } else {
      r.Rank = static_cast<int>(k - categoryStart) + 1;
    }
  }
  return order;
}

Text LogReport(const ContestLogs& logs, const CheckResult& result, std::uint32_t log) {
  const CheckLog& l = logs.Logs[log];
  const LogResult& r = result.Logs[log];
  Text out;
  out += "Vondrel DX Contest, log check of " + l.Call + "\n";
  out += "Category: " + l.Category + "\n";
  out += "Log file: " + logs::Utf8Text(logs::Utf8Path(l.File).filename()) + "\n";
  out += "Clock offset: " + OffsetText(r.ClockOffset) + "\n\n";
  out += "              QSOs  Points  Oblasts  DXCC     Score\n";
  out += TotalsRow("Claimed", r.Claimed);
  out += TotalsRow("Checked", r.Checked);
  out += "\nQSO lines " + std::to_string(l.Count) + ": " + std::to_string(r.Valid()) + " count (" +
         std::to_string(r.Of(Status::Ok)) + " confirmed, " + std::to_string(r.Of(Status::Unverified)) +
         " unverified, " + std::to_string(r.Of(Status::Unique)) +
         " unique); removed: " + std::to_string(r.Of(Status::Dupe)) + " dupe, " + std::to_string(r.Of(Status::Nil)) +
         " nil, " + std::to_string(r.Of(Status::BustedCall)) + " busted call, " +
         std::to_string(r.Of(Status::BustedExch)) + " busted exchange, " + std::to_string(r.Of(Status::OutOfPeriod)) +
         " out of period\n";

  // The first line of each callsign, band and mode, for the dupes (made when there is one).
  std::unordered_map<std::uint64_t, std::uint32_t> firstLine;
  if (r.Of(Status::Dupe) > 0) {
    for (std::uint32_t i = l.First; i < l.First + l.Count; ++i) {
      const CheckQso& q = logs.Qsos[i];
      if (q.status != Status::OutOfPeriod)
        firstLine.emplace(static_cast<std::uint64_t>(q.call) << 32 | q.bandMode, q.line);
    }
  }
  Text removed, uniques;
  for (std::uint32_t i = l.First; i < l.First + l.Count; ++i) {
    const CheckQso& q = logs.Qsos[i];
    if (q.status != Status::Unique && Counts(q.status)) continue;
    const std::uint64_t key = static_cast<std::uint64_t>(q.call) << 32 | q.bandMode;
    const Text head = "line " + PadLeft(std::to_string(q.line), 5) + "  " + Pad(logs.Calls[q.call], 12) + " " +
                      Pad(logs.BandText(q), 4) + " " + Pad(logs.ModeText(q), 4) + " " + MinuteText(q.time) + "  ";
    if (q.status == Status::Unique) {
      uniques += head + "unique: no other log has " + Text(logs.Calls[q.call]) + "\n";
      continue;
    }
    Text why;
    const std::uint32_t pl = q.partner == kNone ? kNone : PartnerLog(logs, q);
    const Text partnerCall = pl == kNone ? Text(logs.Calls[q.call]) : logs.Logs[pl].Call;
    switch (q.status) {
      case Status::Dupe: why = "dupe of line " + std::to_string(firstLine[key]); break;
      case Status::OutOfPeriod: why = "out of the contest period"; break;
      case Status::Nil:
        why = "not in " + partnerCall + "'s log";
        if (q.partner != kNone) {
          const CheckQso& p = logs.Qsos[q.partner];
          why += "; it shows " + l.Call + " on " + Text(logs.BandText(p)) + " " + Text(logs.ModeText(p)) + " at " +
                 ClockText(p.time) + " (line " + std::to_string(p.line) + ")";
        }
        break;
      case Status::BustedCall: {
        const CheckQso& p = logs.Qsos[q.partner];
        why = "busted: logged " + Text(logs.Calls[q.call]) + ", " + partnerCall + "'s log shows " + l.Call + " at " +
              ClockText(p.time);
        break;
      }
      case Status::BustedExch:
        if (q.partner != kNone) {
          why = "busted exchange: logged " + Text(logs.Exchanges[q.received]) + ", " + partnerCall + "'s log shows " +
                Text(logs.Exchanges[q.correct]) + " sent";
        } else {
          why = "busted exchange: logged " + Text(logs.Exchanges[q.received]) + ", the other logs received " +
                Text(logs.Exchanges[q.correct]) + " from " + Text(logs.Calls[q.call]);
        }
        break;
      default: break;
    }
    removed += head + why + "\n";
  }
  out += "\nRemoved QSOs\n";
  out += removed.empty() ? Text("none\n") : removed;
  out += "\nUnique QSOs (counted, no other log worked the station)\n";
  out += uniques.empty() ? Text("none\n") : uniques;
  // Each text from the log stands between ASCII of the report's own, so the whole report reads
  // as its texts do one by one.
  return LogTextUtf8(out);
}

namespace {

void WriteQsos(const std::filesystem::path& path, const ContestLogs& logs, const std::vector<std::uint32_t>& order) {
  std::vector<std::uint32_t> byCall = order;
  std::sort(byCall.begin(), byCall.end(),
            [&](std::uint32_t a, std::uint32_t b) { return logs.Logs[a].Call < logs.Logs[b].Call; });
  OutputFile csv(path);
  csv.Write("log,line,status,call,band,mode,time,correct_call,correct_exch,partner_line\n");
  Text row;
  MinuteWriter minutes;
  auto number = [&row](std::uint64_t v) {
    char buf[24];
    const char* end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    row.append(buf, static_cast<size_t>(end - buf));
  };
  for (const std::uint32_t a : byCall) {
    const CheckLog& l = logs.Logs[a];
    const Text logField = CsvField(l.Call);
    for (std::uint32_t i = l.First; i < l.First + l.Count; ++i) {
      const CheckQso& q = logs.Qsos[i];
      row.assign(logField);
      row += ',';
      number(q.line);
      row += ',';
      row.append(StatusName(q.status));
      row += ',';
      AppendCsvField(row, logs.Calls[q.call]);
      row += ',';
      AppendCsvField(row, logs.BandText(q));
      row += ',';
      AppendCsvField(row, logs.ModeText(q));
      row += ',';
      minutes.Append(row, q.time);
      row += ',';
      if (q.status == Status::BustedCall) AppendCsvField(row, logs.Calls[q.correct]);
      row += ',';
      if (q.status == Status::BustedExch) AppendCsvField(row, logs.Exchanges[q.correct]);
      row += ',';
      if (q.partner != kNone) number(logs.Qsos[q.partner].line);
      row += '\n';
      csv.Write(row);
    }
  }
  csv.Close();
}

void WriteTables(const std::filesystem::path& dir, const ContestLogs& logs, const CheckResult& result,
                 const std::vector<std::uint32_t>& order) {
  Text csv = Text(kResultColumns) + "\n";
  Text json = "[\n";
  for (size_t k = 0; k < order.size(); ++k) {
    const CheckLog& l = logs.Logs[order[k]];
    const LogResult& r = result.Logs[order[k]];
    const std::array<std::int64_t, 14> numbers = ResultNumbers(l, r);
    static constexpr const char* kNumberNames[] = {
        "claimed_score", "qsos",   "valid",  "dupe",   "nil",  "busted_call", "busted_exch",
        "unverified",    "unique", "points", "oblast", "dxcc", "score",       "clock_offset"};
    csv += std::to_string(r.Rank) + "," + CsvField(l.Call) + "," + CsvField(l.Category);
    json += "  {\"rank\": " + std::to_string(r.Rank) + ", \"call\": " + JsonString(l.Call) +
            ", \"category\": " + JsonString(l.Category);
    for (size_t n = 0; n < std::size(numbers); ++n) {
      const Text number = std::to_string(numbers[n]);
      csv.append(",").append(number);
      json.append(", \"").append(kNumberNames[n]).append("\": ").append(number);
    }
    csv += "\n";
    json += k + 1 < order.size() ? "},\n" : "}\n";
  }
  json += "]\n";
  WriteTextFile(dir / "results.csv", csv);
  WriteTextFile(dir / "results.json", json);

  WriteTextFile(dir / "index.html", IndexPage(logs, result, order));
}

}  // namespace

void WriteResults(const std::filesystem::path& dir, const ContestLogs& logs, CheckResult& result) {
  namespace fs = std::filesystem;
  const std::vector<std::uint32_t> order = RankLogs(logs, result);
  std::error_code ec;
  fs::create_directory(dir / "reports", ec);
  if (ec) throw OutputError(logs::Utf8Text(dir / "reports") + ": cannot be made");
  fs::create_directory(dir / "logs", ec);
  if (ec) throw OutputError(logs::Utf8Text(dir / "logs") + ": cannot be made");

  // The files, side by side: qsos.csv, the results with the index page, and each log's two.
  ParallelFor(order.size() + 2, [&](unsigned, std::size_t task) {
    if (task == 0) return WriteQsos(dir / "qsos.csv", logs, order);
    if (task == 1) return WriteTables(dir, logs, result, order);
    const std::uint32_t a = order[task - 2];
    const Text name = SafeFileName(logs.Logs[a].Call);
    const Text report = LogReport(logs, result, a);
    WriteTextFile(dir / "reports" / (name + ".txt"), report);
    WriteTextFile(dir / "logs" / (name + ".html"), LogPage(logs, a, report));
  });
}

}  // namespace vdx::check
