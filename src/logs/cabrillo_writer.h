#pragma once
// Cabrillo 3.0 writer: the log of the contest as it is submitted, in the layout the Cabrillo
// reader takes, so that a written log reads back to the same QSOs and the same score.
#include <string>
#include <string_view>
#include <vector>

#include "logs/log_record.h"

namespace vdx::logs {

struct CabrilloHeader {
  Text CallSign;  // the own station
  long long ClaimedScore = 0;
  Text CreatedBy;  // program and version
};

// START-OF-LOG: 3.0, CONTEST: VONDREL-DX, CALLSIGN:, CLAIMED-SCORE:, CREATED-BY:, one QSO: line
// per QSO, END-OF-LOG:. What the QSO has not got is filled in: the band's frequency, the mode's
// report (599 or 59), '-' for an exchange, 0000-00-00 0000 for the time; blanks inside a field
// become '_', so that every field stays one field.
std::string WriteCabrillo(const CabrilloHeader& header, const std::vector<LogQso>& qsos);

}  // namespace vdx::logs
