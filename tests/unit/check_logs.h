#pragma once
// A contest's logs made in memory for the check's parts, as ContestLogs holds them once read:
// each QSO a callsign worked on a band and mode at a minute of 2026-12-19.
#include <cstdio>
#include <string>
#include <vector>

#include "check/contest_logs.h"
#include "logs/log_record.h"

namespace vdx::checktest {

struct LogQso {
  int minute;  // of the day
  std::string call, band = "14", mode = "CW";
};
struct LogOf {
  std::string call;
  std::vector<LogQso> qsos;  // in file order: line 1, 2, ...
};

inline check::ContestLogs ContestOf(const std::vector<LogOf>& logs) {
  check::ContestLogs out;
  for (const LogOf& l : logs) {
    logs::LogRead read;
    for (const LogQso& q : l.qsos) {
      logs::FileQso& f = read.Qsos.emplace_back();
      f.Line = static_cast<int>(read.Qsos.size());
      f.CallSign = q.call;
      f.Band = q.band;
      f.Mode = q.mode;
      f.Date = "2026-12-19";
      char time[8];
      std::snprintf(time, sizeof time, "%02d%02d", q.minute / 60 % 24, q.minute % 60);
      f.Time = time;
    }
    out.Add(l.call, l.call + ".log", "SINGLE-OP ALL CW", read);
  }
  return out;
}

}  // namespace vdx::checktest
