#pragma once
// Cabrillo 3.0 reader.
//
// Header lines are TAG: value (CALLSIGN: is the own station). A QSO line is
//   QSO: freq mo date time sent-call sent-rst [sent-exch...] rcvd-call rcvd-rst [rcvd-exch...] [t]
// with freq in kHz (or a band name above 30 MHz: 50, 144, 1.2G) and mo CW, PH, RY, FM or DG.
// Contests differ in how many exchange fields they have, so the worked callsign is found by the
// line's shape (as many fields sent as received, an optional transmitter number last), else as
// the first field after the sent RST that has a callsign's form. The received report is the
// received fields joined by blanks, the last one holding the contest's domestic code (an oblast)
// put at the end.
// X-QSO: lines are QSOs the operator struck out: they count for nothing, and are read apart
// (LogRead::StruckQsos) for the contest check, whose partners made them. A QSO line that cannot
// be split so, or a frequency that is no number, becomes a skip with its line, never a guess.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "logs/log_record.h"
#include "scoring/contest_rules.h"

namespace vdx::logs {

// Where the blank-separated fields after "QSO:" split: the worked callsign's index, and one past
// the received exchange (a transmitter number after it is none of it); nullopt when the line
// cannot be split. The writer asks it too, so that what it writes reads back.
struct CabrilloSplit {
  size_t Call = 0, ReceivedEnd = 0;
};
std::optional<CabrilloSplit> SplitCabrilloQso(const std::vector<std::string_view>& fields,
                                              const ContestRules& rules = VondrelDx());

LogRead ReadCabrillo(std::string_view bytes, const ContestRules& rules = VondrelDx());

// The score a CLAIMED-SCORE: value claims: a whole number, its digits grouped by threes with commas,
// points, blanks or apostrophes as people write them ("12,345", "1.234.567"); none for anything
// else (a fraction, a sign, words).
std::optional<std::int64_t> ClaimedScoreOf(std::string_view value);

// One line of a Cabrillo file as TAG: value: the tag upper-cased and trimmed, the value trimmed;
// nullopt for a line with no colon. The one reading of a tag line, for the reader and for a file
// of header lines given apart (the Cabrillo writer's --header).
std::optional<HeaderTag> ReadCabrilloTagLine(std::string_view line, int lineNo);

}  // namespace vdx::logs
