#include "score_run.h"

#include "scoring/band_table.h"
#include "scoring/oblast_code.h"

namespace vdx::score {

void WarningTally::Add(const Text& kind, const Text& example) {
  const auto [it, added] = index_.emplace(kind, items_.size());
  if (added) items_.push_back({kind, 0, example});
  items_[it->second].Count += 1;
}

ScoreRun ScoreRows(const LogRows& log, const OwnStationTexts& own,
                   const std::optional<std::unordered_set<Text>>& oblastCodes, WarningTally& warnings) {
  ScoreRun run;
  run.Outcomes.reserve(log.Rows.size());
  for (const LogRow& r : log.Rows) {
    const Text where = log.LineWord + (" " + std::to_string(r.Line)) + ": ";
    const bool gridBand = GridRowOfBand(r.Band) != 0;
    if (!gridBand) warnings.Add("band texts that are no contest band", where + r.CallSign + " on '" + r.Band + "'");
    if (r.UnknownCall) warnings.Add("callsigns cty.dat does not know", where + r.CallSign);
    if (r.DxccPrefix.empty() || r.Continent.empty())
      warnings.Add("QSOs with an empty DXCC prefix or continent", where + r.CallSign);
    QsoOutcome o;
    if (const auto code = OblastCodeOfReport(r.ReportReceived)) {
      o.Oblast = *code;
      if (oblastCodes && !oblastCodes->contains(*code))
        warnings.Add("oblast codes the domestic list does not hold", where + r.CallSign + " sent " + *code);
    }
    const Totals before = run.Contest->Total();
    o.Points = run.Contest->Score({r.CallSign, r.Band, r.Mode, r.ReportReceived, r.DxccPrefix, r.Continent,
                                   own.DxccPrefix, own.Continent},
                                  true);
    const Totals after = run.Contest->Total();
    o.NewOblast = after.Oblasts > before.Oblasts;
    o.NewDxcc = after.Dxcc > before.Dxcc;
    if (o.Points < 0)
      ++run.Duplicates;
    else if (!gridBand)
      ++run.OutsideGrid;
    run.Outcomes.push_back(std::move(o));
  }
  return run;
}

}  // namespace vdx::score
