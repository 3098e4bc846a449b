#pragma once
// What a replay counts, QSO by QSO: _GetScore, then _AddQSO, as a logger calls them while the
// operator logs, and whether the two answers agreed.
#include <cstdint>
#include <string>

#include "plugin.h"

namespace vdx::host {

struct ReplayTally {
  long qsos = 0, scored = 0, dupes = 0, zero = 0, points = 0, mismatches = 0;

  void Log(Plugin& p, TContestData& record) {
    const std::int32_t score = p.GetScore(&record);
    const std::int32_t added = p.AddQSO(&record);
    ++qsos;
    if (score != added) ++mismatches;
    if (added < 0) {
      ++dupes;
    } else if (added == 0) {
      ++zero;
    } else {
      ++scored;
      points += added;
    }
  }

  // "NAME=N scored=... mismatches=N", NAME the word for what was replayed.
  std::string Counts(const std::string& name) const {
    return name + "=" + std::to_string(qsos) + " scored=" + std::to_string(scored) + " dupes=" + std::to_string(dupes) +
           " zero=" + std::to_string(zero) + " points=" + std::to_string(points) +
           " mismatches=" + std::to_string(mismatches);
  }
};

}  // namespace vdx::host
