#pragma once
// vondrel-score check: checks a whole contest's logs against each other and writes the results
// folder.
#include <span>
#include <string>

#include "subcommand.h"

namespace vdx::score {

// args: those after "check". The run returns the exit status: 0 all read and written, 2 written
// but a file, a folder entry or some lines were skipped; it raises Failure when nothing was
// written (status 1, or 2 for DIR refused). Its summary on stdout is the report on the results
// folder, which the Streams then know as written in full.
ParsedRun ParseCheck(std::span<const std::string> args);
std::string CheckHelp();

}  // namespace vdx::score
