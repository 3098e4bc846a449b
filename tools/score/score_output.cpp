#include "score_output.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "base/code_page.h"
#include "base/escape.h"
#include "base/text.h"
#include "scoring/totals_grid.h"

namespace vdx::score {
namespace {}  // namespace

Result MakeResult(const ScoreRun& run, const LogRows& rows) {
  Result r;
  r.Grid.assign(GridRowCount, std::vector<std::string>(GridColCount));
  auto set = [&](int c, int row, Text t) { r.Grid[static_cast<size_t>(row)][static_cast<size_t>(c)] = std::move(t); };
  WriteGridLabels(set);
  WriteTotals(run.Contest->Statistics(), set);
  const Totals t = run.Contest->Total();
  r.ScoreLine = ScoreLine(t);
  r.Score = t.Score();
  r.Count = {static_cast<long long>(rows.Rows.size() + rows.Skipped.size()), run.Duplicates, run.OutsideGrid,
             static_cast<long long>(rows.Skipped.size())};
  return r;
}

std::string Counted(long long n, std::string_view one, std::string_view several) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : several);
}

std::string SummaryLine(const SummaryCounts& c) {
  return Counted(c.Records, "record", "records") + " read, " + Counted(c.Duplicates, "duplicate", "duplicates") + ", " +
         Counted(c.OutsideGrid, "QSO", "QSOs") + " outside the grid, " + std::to_string(c.Skipped) + " skipped";
}

std::string WarningLine(const Warning& w) {
  if (w.Statement()) return "warning: " + w.Kind() + (w.Example.empty() ? "" : " (" + w.Example + ")");
  if (w.Count == 1) return "warning: 1 " + w.Singular() + " (" + w.Example + ")";
  return "warning: " + std::to_string(w.Count) + " " + w.Kind() + " (first: " + w.Example + ")";
}

std::string GridText(const Result& r) {
  std::string out;
  std::vector<size_t> width;
  for (const auto& row : r.Grid)
    for (size_t c = 0; c < row.size(); ++c) {
      if (width.size() <= c) width.push_back(0);
      width[c] = std::max(width[c], row[c].size());
    }
  for (const auto& row : r.Grid) {
    std::string line;
    for (size_t c = 0; c < row.size(); ++c) {
      const std::string pad(width[c] - row[c].size(), ' ');
      line += c == 0 ? row[c] + pad : "  " + pad + row[c];
    }
    line.erase(line.find_last_not_of(' ') + 1);
    out += line + "\n";
  }
  return out + r.ScoreLine + "\n" + SummaryLine(r.Count) + "\n";
}

std::string JsonText(const Result& r, const std::vector<Warning>& warnings) {
  std::string s = "{\"rows\": [";
  for (size_t row = 1; row < r.Grid.size(); ++row) {
    s += row > 1 ? ", " : "";
    s += "{\"band\": " + JsonString(r.Grid[row][0]) + ", \"cells\": [";
    for (size_t c = 1; c < r.Grid[row].size(); ++c) s += (c > 1 ? ", " : "") + JsonString(r.Grid[row][c]);
    s += "]}";
  }
  s += "], \"score_line\": " + JsonString(r.ScoreLine) + ", \"score\": " + std::to_string(r.Score);
  s += ", \"records\": " + std::to_string(r.Count.Records) + ", \"duplicates\": " + std::to_string(r.Count.Duplicates) +
       ", \"outside_grid\": " + std::to_string(r.Count.OutsideGrid) +
       ", \"skipped\": " + std::to_string(r.Count.Skipped);
  s += ", \"warnings\": [";
  for (size_t i = 0; i < warnings.size(); ++i)
    s += (i ? ", " : "") + std::string("{\"kind\": ") + JsonString(warnings[i].Kind()) +
         ", \"count\": " + std::to_string(warnings[i].Count) + ", \"example\": " + JsonString(warnings[i].Example) +
         "}";
  return s + "]}\n";
}

std::string QsoReportCsv(const LogRows& rows, const ScoreRun& run) {
  std::string out =
      std::string(rows.LineWord) + ",callsign,band,mode,dxcc_prefix,continent,oblast,points,new_oblast,new_dxcc\n";
  for (size_t i = 0; i < rows.Rows.size(); ++i) {
    const SourcedRow& r = rows.Rows[i];
    const QsoOutcome& o = run.Outcomes[i];
    out += std::to_string(r.Line) + "," + CsvText(r[LogColumn::CallSign]) + "," + CsvText(r[LogColumn::Band]) + "," +
           CsvText(r[LogColumn::Mode]) + "," + CsvText(r[LogColumn::DxccPrefix]) + "," +
           CsvText(r[LogColumn::Continent]) + "," + CsvText(o.Oblast) + "," +
           (o.Points < 0 ? std::string("dupe") : std::to_string(o.Points)) + "," + (o.NewOblast ? "yes" : "no") + "," +
           (o.NewDxcc ? "yes" : "no") + "\n";
  }
  return out;
}

}  // namespace vdx::score
