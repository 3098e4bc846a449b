#include "score_run.h"

#include "scoring/band_table.h"

namespace vdx::score {

using logs::WarningCode;

ScoreRun ScoreRows(const LogRows& log, const OwnStationTexts& own,
                   const std::optional<std::unordered_set<Text>>& oblastCodes, WarningTally& warnings) {
  ScoreRun run;
  run.Outcomes.reserve(log.Rows.size());
  for (const SourcedRow& r : log.Rows) {
    auto where = [&] {
      Text w(log.LineWord);
      w.append(" ").append(std::to_string(r.Line)).append(": ").append(r[LogColumn::CallSign]);
      return w;
    };
    const bool gridBand = GridRowOfBand(r[LogColumn::Band]) != 0;
    if (!gridBand)
      warnings.Add(WarningCode::NoContestBand,
                   [&] { return where().append(" on '").append(r[LogColumn::Band]).append("'"); });
    if (r.UnknownCall) warnings.Add(WarningCode::UnknownCall, where);
    if (r[LogColumn::DxccPrefix].empty() || r[LogColumn::Continent].empty())
      warnings.Add(WarningCode::NoCountry, where);
    QsoOutcome o;
    if (const auto code = run.Contest->Rules().DomesticCode(r[LogColumn::ReportReceived])) {
      o.Oblast = *code;
      if (oblastCodes && !oblastCodes->contains(*code))
        warnings.Add(WarningCode::UnknownOblast, [&] { return where() + " sent " + *code; });
    }
    const Totals before = run.Contest->Total();
    o.Points = run.Contest->ScoreQso(FieldsOfLogRow(r, {own.DxccPrefix, own.Continent}), true);
    const Totals after = run.Contest->Total();
    o.NewOblast = after.Oblasts > before.Oblasts;
    o.NewDxcc = after.Dxcc > before.Dxcc;
    if (o.Points < 0) ++run.Duplicates;
    else if (!gridBand) ++run.OutsideGrid;
    run.Outcomes.push_back(std::move(o));
  }
  return run;
}

OwnStationTexts OwnStationOfCall(const Text& ownCall, const logs::CtyDat& cty, WarningTally& warnings) {
  if (ownCall.empty()) return {Text(VondrelDx().HomePrefix), Text(VondrelDx().HomeContinent)};
  const logs::CtyCountry c = cty.Lookup(ownCall);
  if (c.Entity == nullptr) warnings.Add(WarningCode::UnknownOwnCall, ownCall);
  return {Text(c.DxccPrefix), Text(c.Continent)};
}

}  // namespace vdx::score
