#pragma once
// A log's score by the plug-in's rules, through the contest core: all its lines (what it
// claims) or the lines the check let count, in the log's order. The own station is the log's
// callsign in cty.dat; each worked station's DXCC prefix and continent are looked up once per
// callsign for the whole contest.
#include <cstdint>
#include <string_view>
#include <vector>

#include "check/contest_logs.h"
#include "logs/cty_dat.h"
#include "scoring/contest.h"

namespace vdx::check {

class ScoreKeeper {
 public:
  ScoreKeeper(const ContestLogs& logs, const logs::CtyDat& cty) : logs_(logs), cty_(cty) {}
  // checked: only the QSOs whose status counts; otherwise every line.
  Totals Score(std::uint32_t log, bool checked);

 private:
  struct Country {
    std::string_view DxccPrefix, Continent;
  };
  const Country& CountryOf(std::uint32_t call);

  const ContestLogs& logs_;
  const logs::CtyDat& cty_;
  std::vector<Country> countries_;
  std::vector<bool> known_;
  TContest contest_;
};

}  // namespace vdx::check
