#pragma once
// vondrel-score import LOG OUT.db: writes the QSOs of an ADIF or Cabrillo log as a SQLite table in
// the host's layout, with the own station beside it.
#include <span>
#include <string>

#include "subcommand.h"

namespace vdx::score {

ParsedRun ParseImport(std::span<const std::string> args);

}  // namespace vdx::score
