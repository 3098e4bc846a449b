#pragma once
// The claimed score of an uploaded log as vondrel-score gives it for the same bytes: the same
// rows from the file (RowsFromFile), the own station from the log's callsign by cty.dat (UR in
// EU when the log names none), the same scoring of the rows (ScoreRows) and the same result.
#include "logs/cty_dat.h"
#include "logs/log_record.h"

namespace vdx::robot {

long long ClaimedScore(const logs::LogRead& read, const logs::CtyDat& cty);

}  // namespace vdx::robot
