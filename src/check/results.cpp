#include "check/results.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <memory>
#include <unordered_map>
#include <utility>

#include "base/paths.h"
#include "base/code_page.h"
#include "base/escape.h"
#include "base/file_output.h"
#include "check/file_names.h"
#include "check/output_file.h"
#include "check/parallel.h"
#include "check/result_columns.h"
#include "check/web_page.h"
#include "logs/file_bytes.h"

namespace vdx::check {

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

Text SupersededCsv(const ContestLogs& logs) {
  std::vector<std::uint32_t> old;
  for (std::uint32_t i = 0; i < logs.Logs.size(); ++i)
    if (logs.Logs[i].Superseded) old.push_back(i);
  std::stable_sort(old.begin(), old.end(),
                   [&](std::uint32_t a, std::uint32_t b) { return logs.Logs[a].Call < logs.Logs[b].Call; });
  Text csv = "call,file,superseded_by,received_by\n";
  for (const std::uint32_t i : old) {
    const CheckLog& l = logs.Logs[i];
    AppendCsvField(csv, l.Call);
    csv += ',';
    AppendCsvField(csv, l.File);
    csv += ',';
    if (l.SupersededBy != kNone) AppendCsvField(csv, logs.Logs[l.SupersededBy].File);
    csv += ',';
    csv += l.SupersededHow == ReceivedBy::OrderList      ? "order_list"
           : l.SupersededHow == ReceivedBy::Modification ? "modification_time"
                                                         : "order_given";
    csv += '\n';
  }
  return csv;
}

Text ResultsCsv(const ContestLogs& logs, const CheckResult& result, const Ranking& ranking) {
  Text csv;
  for (const ResultColumn& c : ResultColumns()) csv.append(csv.empty() ? "" : ",").append(c.Name);
  csv += '\n';
  for (const std::uint32_t log : ranking.Order) {
    const ResultRow row{logs.Logs[log], result.Logs[log], ranking.Rank[log]};
    bool first = true;
    for (const ResultColumn& c : ResultColumns()) {
      if (!std::exchange(first, false)) csv += ',';
      if (!c.GivenIn(row)) continue;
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
      json += !c.GivenIn(row)                ? Text("null")
              : c.Kind == ColumnKind::Number ? std::to_string(c.NumberOf(row))
                                             : JsonString(c.TextOf(row));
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
      {"superseded.csv", text([&] { return SupersededCsv(logs); })},
      {"index.html", text([&] { return IndexPage(logs, result, ranking); })},
  };
  // What the reports share, made once for all of them.
  const auto reports = std::make_shared<const LogReports>(logs, result);
  out.push_back({"review.txt", text([reports] { return reports->ReviewText(); })});
  out.push_back({"review.csv", text([reports] { return reports->ReviewCsv(); })});
  for (const std::uint32_t log : ranking.Order) {
    const Text name = SafeFileName(logs.Logs[log].Call);
    out.push_back(
        {std::filesystem::path("reports") / (name + ".txt"), text([reports, log] { return reports->Report(log); })});
    out.push_back({std::filesystem::path("logs") / (name + ".html"),
                   text([&, reports, log] { return LogPage(logs, result, ranking, log, reports->Report(log)); })});
  }
  return out;
}

void WriteResults(const std::filesystem::path& dir, const ContestLogs& logs, const CheckResult& result,
                  const Ranking& ranking) {
  namespace fs = std::filesystem;
  for (const char* sub : {"reports", "logs"}) {
    std::error_code ec = InjectedFault(FileOp::MakeFolder, Utf8Text(dir / sub));
    if (!ec) fs::create_directory(dir / sub, ec);
    if (ec) throw OutputError(Utf8Text(dir / sub) + ": cannot be made: " + ec.message());
  }
  const std::vector<ResultOutput> outputs = ResultOutputs(logs, result, ranking);
  ParallelFor(outputs.size(), [&](unsigned, std::size_t k) {
    OutputFile file(dir / outputs[k].File);
    outputs[k].Write(file);
    file.Close();
  });
}

}  // namespace vdx::check
