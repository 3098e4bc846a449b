#pragma once
// The QSO lines that one version of a log adds, removes and changes against the version before.
// A QSO is the same QSO in both when it has the same band, mode, date, time and worked callsign
// (the n-th of such in one is the n-th in the other); it is changed when its line differs in
// anything else (an exchange, a report, the frequency) once blanks are collapsed. Linear in the
// lines, with one hash table of the earlier version's QSOs.
#include <string_view>
#include <vector>

#include "base/text.h"

namespace vdx::robot {

struct QsoChange {
  enum Kind { Added, Removed, Changed };
  Kind What = Added;
  int OldLine = 0, NewLine = 0;  // 0 where the version has no such line
  Text Old, New;                 // the QSO lines, blanks collapsed
};

// before, after: the two versions as Cabrillo (an ADIF upload's as the robot made it). In the
// order of the newer version's lines, a removed line after the line before it in the older one.
std::vector<QsoChange> DiffQsoLines(std::string_view before, std::string_view after);

const char* QsoChangeName(QsoChange::Kind k);

}  // namespace vdx::robot
