#include "score_run.h"

#include "scoring/band_table.h"
#include "scoring/oblast_code.h"

namespace vdx::score {

namespace {
const Text kNoContestBand = "band texts that are no contest band";
const Text kUnknownCall = "callsigns cty.dat does not know";
const Text kNoCountry = "QSOs with an empty DXCC prefix or continent";
const Text kUnknownOblast = "oblast codes the domestic list does not hold";
constexpr std::string_view kNoContestBandOne = "band text that is no contest band";
constexpr std::string_view kUnknownCallOne = "callsign cty.dat does not know";
constexpr std::string_view kNoCountryOne = "QSO with an empty DXCC prefix or continent";
constexpr std::string_view kUnknownOblastOne = "oblast code the domestic list does not hold";
}  // namespace

ScoreRun ScoreRows(const LogRows& log, const OwnStationTexts& own,
                   const std::optional<std::unordered_set<Text>>& oblastCodes, WarningTally& warnings) {
  ScoreRun run;
  run.Outcomes.reserve(log.Rows.size());
  for (const LogRow& r : log.Rows) {
    auto where = [&] {
      Text w(log.LineWord);
      w.append(" ").append(std::to_string(r.Line)).append(": ").append(r[LogColumn::CallSign]);
      return w;
    };
    const bool gridBand = GridRowOfBand(r[LogColumn::Band]) != 0;
    if (!gridBand)
      warnings.Add(
          kNoContestBand, [&] { return where().append(" on '").append(r[LogColumn::Band]).append("'"); },
          kNoContestBandOne);
    if (r.UnknownCall) warnings.Add(kUnknownCall, where, kUnknownCallOne);
    if (r[LogColumn::DxccPrefix].empty() || r[LogColumn::Continent].empty())
      warnings.Add(kNoCountry, where, kNoCountryOne);
    QsoOutcome o;
    if (const auto code = OblastCodeOfReport(r[LogColumn::ReportReceived])) {
      o.Oblast = *code;
      if (oblastCodes && !oblastCodes->contains(*code))
        warnings.Add(
            kUnknownOblast, [&] { return where() + " sent " + *code; }, kUnknownOblastOne);
    }
    const Totals before = run.Contest->Total();
    o.Points = run.Contest->Score(FieldsOfLogRow(r, {own.DxccPrefix, own.Continent}), true);
    const Totals after = run.Contest->Total();
    o.NewOblast = after.Oblasts > before.Oblasts;
    o.NewDxcc = after.Dxcc > before.Dxcc;
    if (o.Points < 0) ++run.Duplicates;
    else if (!gridBand) ++run.OutsideGrid;
    run.Outcomes.push_back(std::move(o));
  }
  return run;
}

}  // namespace vdx::score
