#pragma once
// Cabrillo 3.0 reader.
//
// Header lines are TAG: value (CALLSIGN: is the own station). A QSO line is
//   QSO: freq mo date time sent-call sent-rst sent-exch rcvd-call rcvd-rst rcvd-exch [t]
// with freq in kHz (or a band name above 30 MHz: 50, 144, 1.2G) and mo CW, PH, RY, FM or DG.
// X-QSO: lines are QSOs the operator struck out and count for nothing. A QSO line with too few
// or too many fields, or a frequency that is no number, becomes a skip with its line.
#include <string_view>

#include "logs/log_record.h"

namespace vdx::logs {

LogRead ReadCabrillo(std::string_view bytes);

}  // namespace vdx::logs
