#pragma once
// "Check and publish": the contest check over the logs in force, as vondrel-score check runs it,
// its files written into a results folder, and each entrant's report for its private page.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "base/text.h"
#include "logs/cty_dat.h"
#include "robot/store.h"

namespace vdx::robot {

struct PublishOptions {
  std::optional<std::int32_t> PeriodStart, PeriodEnd;  // minutes since 1970 (check::MinutesOf)
};

struct Published {
  int Logs = 0;
  std::int64_t Lines = 0;
  std::vector<std::pair<Text, Text>> Reports;  // callsign, report
};

// entries: the logs in force with their bytes. A checklog is checked in the category CHECKLOG,
// a disqualified log in DISQUALIFIED: their QSOs still confirm their partners'. The folder
// exists and is empty. Raises check::OutputError when a file cannot be written.
Published PublishResults(const std::vector<Submission>& entries, const logs::CtyDat& cty, const PublishOptions& options,
                         const std::filesystem::path& folder);

}  // namespace vdx::robot
