#pragma once
// Cabrillo 3.0 writer: the log of the contest as it is submitted, in the layout the Cabrillo
// reader takes, so that a written log reads back to the same QSOs and the same score.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "logs/log_record.h"

namespace vdx::logs {

struct CabrilloHeader {
  Text CallSign;  // the own station
  long long ClaimedScore = 0;
  Text CreatedBy;                            // program and version
  std::vector<std::pair<Text, Text>> Lines;  // further tags and values, in this order
};

// START-OF-LOG: 3.0, CONTEST: VONDREL-DX, CALLSIGN:, CLAIMED-SCORE:, CREATED-BY:, the further
// header lines, one QSO: line per QSO, END-OF-LOG:. What the QSO has not got is filled in: the
// band's frequency, the mode's report (599 or 59), '-' for an exchange (0000-00-00 0000 for a
// time, which callers leave out instead). Each word of a report or exchange is a field of its
// own ("017 UR07" two); where the two exchanges differ in length so that the reader would not
// find the callsign between them, the shorter is filled with '-' fields. Blanks inside the
// callsign become '_', so that it stays one field.
std::string WriteCabrillo(const CabrilloHeader& header, const std::vector<FileQso>& qsos);

}  // namespace vdx::logs
