#pragma once
// A log's score by the plug-in's rules, through the contest core: all its lines (what it
// claims) or the lines the check let count, in the log's order. The own station is the log's
// callsign in cty.dat; each callsign's DXCC prefix and continent are looked up once for the
// whole contest, so logs can be scored side by side, each caller with a contest of its own.
#include <cstdint>
#include <string_view>
#include <vector>

#include "check/contest_logs.h"
#include "logs/cty_dat.h"
#include "scoring/contest.h"

namespace vdx::check {

class ScoreKeeper {
 public:
  ScoreKeeper(const ContestLogs& logs, const logs::CtyDat& cty);
  // checked: only the QSOs whose status counts; otherwise every line. The contest is cleared
  // first and left holding the log.
  Totals ScoreLog(TContest& contest, std::uint32_t log, bool checked) const;

 private:
  struct Country {
    std::string_view DxccPrefix, Continent;
  };
  const ContestLogs& logs_;
  std::vector<Country> countries_;  // by callsign
};

}  // namespace vdx::check
