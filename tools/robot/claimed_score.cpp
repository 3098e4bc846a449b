#include "claimed_score.h"

#include "log_rows.h"
#include "score_output.h"
#include "score_run.h"

namespace vdx::robot {

long long ClaimedScore(const logs::LogRead& read, const logs::CtyDat& cty) {
  const score::LogRows rows = score::RowsFromFile(read, cty);
  score::OwnStationTexts own{"UR", "EU"};
  if (!rows.OwnCall.empty()) {
    const logs::CtyCountry c = cty.Lookup(rows.OwnCall);
    own = {Text(c.DxccPrefix), Text(c.Continent)};
  }
  score::WarningTally warnings;
  const score::ScoreRun run = score::ScoreRows(rows, own, std::nullopt, warnings);
  return score::MakeResult(run, rows).Score;
}

}  // namespace vdx::robot
