#include "claimed_score.h"

#include "log_rows.h"
#include "score_output.h"
#include "score_run.h"

namespace vdx::robot {

long long ClaimedScore(const logs::LogRead& read, const logs::CtyDat& cty) {
  const score::LogRows rows = score::RowsFromFile(read, cty);
  score::WarningTally warnings;
  const score::OwnStationTexts own = score::OwnStationOfCall(rows.OwnCall, cty, warnings);
  const score::ScoreRun run = score::ScoreRows(rows, own, std::nullopt, warnings);
  return score::MakeResult(run, rows).Score;
}

}  // namespace vdx::robot
