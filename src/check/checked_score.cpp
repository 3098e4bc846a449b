#include "check/checked_score.h"

namespace vdx::check {

const ScoreKeeper::Country& ScoreKeeper::CountryOf(std::uint32_t call) {
  if (countries_.size() < logs_.Calls.Size()) {
    countries_.resize(logs_.Calls.Size());
    known_.resize(logs_.Calls.Size(), false);
  }
  if (!known_[call]) {
    const logs::CtyCountry c = cty_.Lookup(logs_.Calls[call]);
    countries_[call] = {c.DxccPrefix, c.Continent};
    known_[call] = true;
  }
  return countries_[call];
}

Totals ScoreKeeper::Score(std::uint32_t log, bool checked) {
  const CheckLog& l = logs_.Logs[log];
  const Country own = CountryOf(l.CallId);
  contest_.Clear();
  for (std::uint32_t i = l.First; i < l.First + l.Count; ++i) {
    const CheckQso& q = logs_.Qsos[i];
    if (checked && !Counts(q.status)) continue;
    const Country& c = CountryOf(q.call);
    contest_.Score({logs_.Calls[q.call], logs_.BandText(q), logs_.ModeText(q), logs_.Exchanges[q.received],
                    c.DxccPrefix, c.Continent, own.DxccPrefix, own.Continent},
                   true);
  }
  return contest_.Total();
}

}  // namespace vdx::check
