#pragma once
// vondrel-score LOG | --odbc CONNECTION: scores a log as the statistics window does and prints
// the window's grid and score line, then a summary line; writes the log as Cabrillo or its QSOs
// as CSV on request.
#include <span>
#include <string>

#include "subcommand.h"

namespace vdx::score {

ParsedRun ParseScore(std::span<const std::string> args);
// The help of scoring and import.
std::string ScoreHelp();

}  // namespace vdx::score
