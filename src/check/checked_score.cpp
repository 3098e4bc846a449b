#include "check/checked_score.h"

namespace vdx::check {

ScoreKeeper::ScoreKeeper(const ContestLogs& logs, const logs::CtyDat& cty) : logs_(logs) {
  countries_.reserve(logs.Calls.Size());
  for (std::uint32_t c = 0; c < logs.Calls.Size(); ++c) {
    const logs::CtyCountry country = cty.Lookup(logs.Calls[c]);
    countries_.push_back({country.DxccPrefix, country.Continent});
  }
}

Totals ScoreKeeper::ScoreLog(TContest& contest, std::uint32_t log, bool checked) const {
  const CheckLog& l = logs_.Logs[log];
  const Country& own = countries_[l.CallId];
  contest.Clear();
  for (std::uint32_t i = l.First; i < l.First + l.Count; ++i) {
    const CheckQso& q = logs_.Qsos[i];
    if (checked ? !Counts(q.status) : q.status == Status::Struck) continue;
    const Country& c = countries_[q.call];
    // The texts of the row the scorer makes of the same record (logs::RowOfFileQso).
    contest.ScoreQso({logs_.Calls[q.call], logs_.BandText(q), logs_.ModeText(q), logs_.ScoredReport(q), c.DxccPrefix,
                      c.Continent, own.DxccPrefix, own.Continent},
                     true);
  }
  return contest.Total();
}

}  // namespace vdx::check
