#include "check/results.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <unordered_map>
#include <utility>

#include "base/paths.h"
#include "base/code_page.h"
#include "base/escape.h"
#include "check/file_names.h"
#include "check/output_file.h"
#include "check/parallel.h"
#include "check/result_columns.h"
#include "check/web_page.h"
#include "logs/file_bytes.h"

namespace vdx::check {
namespace {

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

Text TotalsRow(std::string_view label, const Totals& t) {
  return PadRight(label, 10) + PadLeft(std::to_string(t.Qsos), 7) + PadLeft(std::to_string(t.Points), 8) +
         PadLeft(std::to_string(t.Oblasts), 9) + PadLeft(std::to_string(t.Dxcc), 6) +
         PadLeft(std::to_string(t.Score()), 10) + "\n";
}

}  // namespace

Text LogReport(const ContestLogs& logs, const CheckResult& result, std::uint32_t log) {
  const CheckLog& l = logs.Logs[log];
  const LogResult& r = result.Logs[log];
  Text out;
  out += "Vondrel DX Contest, log check of " + l.Call + "\n";
  out += "Category: " + l.Category + "\n";
  out += "Log file: " + Utf8Text(Utf8Path(l.File).filename()) + "\n";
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
    const Text head = "line " + PadLeft(std::to_string(q.line), 5) + "  " + PadRight(logs.Calls[q.call], 12) + " " +
                      PadRight(logs.BandText(q), 4) + " " + PadRight(logs.ModeText(q), 4) + " " + MinuteText(q.time) +
                      "  ";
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

void WriteQsos(OutputFile& csv, const ContestLogs& logs, const std::vector<std::uint32_t>& order) {
  std::vector<std::uint32_t> byCall = order;
  std::sort(byCall.begin(), byCall.end(),
            [&](std::uint32_t a, std::uint32_t b) { return logs.Logs[a].Call < logs.Logs[b].Call; });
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
}

}  // namespace

Text ResultsCsv(const ContestLogs& logs, const CheckResult& result, const Ranking& ranking) {
  Text csv;
  for (const ResultColumn& c : ResultColumns()) csv.append(csv.empty() ? "" : ",").append(c.Name);
  csv += '\n';
  for (const std::uint32_t log : ranking.Order) {
    const ResultRow row{logs.Logs[log], result.Logs[log], ranking.Rank[log]};
    bool first = true;
    for (const ResultColumn& c : ResultColumns()) {
      if (!std::exchange(first, false)) csv += ',';
      if (c.Kind == ColumnKind::Number) csv += std::to_string(c.NumberOf(row));
      else AppendCsvField(csv, c.TextOf(row));
    }
    csv += '\n';
  }
  return csv;
}

Text ResultsJson(const ContestLogs& logs, const CheckResult& result, const Ranking& ranking) {
  Text json = "[\n";
  for (size_t k = 0; k < ranking.Order.size(); ++k) {
    const std::uint32_t log = ranking.Order[k];
    const ResultRow row{logs.Logs[log], result.Logs[log], ranking.Rank[log]};
    json += "  {";
    bool first = true;
    for (const ResultColumn& c : ResultColumns()) {
      json.append(std::exchange(first, false) ? "\"" : ", \"").append(c.Name).append("\": ");
      json += c.Kind == ColumnKind::Number ? std::to_string(c.NumberOf(row)) : JsonString(c.TextOf(row));
    }
    json += k + 1 < ranking.Order.size() ? "},\n" : "}\n";
  }
  return json + "]\n";
}

std::vector<ResultOutput> ResultOutputs(const ContestLogs& logs, const CheckResult& result, const Ranking& ranking) {
  auto text = [](std::function<Text()> make) { return [make = std::move(make)](OutputFile& f) { f.Write(make()); }; };
  std::vector<ResultOutput> out = {
      {"qsos.csv", [&](OutputFile& f) { WriteQsos(f, logs, ranking.Order); }},
      {"results.csv", text([&] { return ResultsCsv(logs, result, ranking); })},
      {"results.json", text([&] { return ResultsJson(logs, result, ranking); })},
      {"index.html", text([&] { return IndexPage(logs, result, ranking); })},
  };
  for (const std::uint32_t log : ranking.Order) {
    const Text name = SafeFileName(logs.Logs[log].Call);
    out.push_back(
        {std::filesystem::path("reports") / (name + ".txt"), text([&, log] { return LogReport(logs, result, log); })});
    out.push_back({std::filesystem::path("logs") / (name + ".html"),
                   text([&, log] { return LogPage(logs, result, ranking, log, LogReport(logs, result, log)); })});
  }
  return out;
}

void WriteResults(const std::filesystem::path& dir, const ContestLogs& logs, const CheckResult& result,
                  const Ranking& ranking) {
  namespace fs = std::filesystem;
  for (const char* sub : {"reports", "logs"}) {
    std::error_code ec;
    fs::create_directory(dir / sub, ec);
    if (ec) throw OutputError(Utf8Text(dir / sub) + ": cannot be made");
  }
  const std::vector<ResultOutput> outputs = ResultOutputs(logs, result, ranking);
  ParallelFor(outputs.size(), [&](unsigned, std::size_t k) {
    OutputFile file(dir / outputs[k].File);
    outputs[k].Write(file);
    file.Close();
  });
}

}  // namespace vdx::check
