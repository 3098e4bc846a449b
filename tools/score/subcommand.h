#pragma once
// vondrel-score's subcommands (score, import, check) as the program runs them: each reads its own
// options into a value and hands back the run they ask for; RunScorer (scorer.cpp) chooses the
// subcommand from its table, then starts the run: the code page selected, the help shown or the
// run made, the failure reported. Nothing is set while the arguments are read.
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "streams.h"
#include "support/option_reader.h"

namespace vdx::score {

// The line a command line that names no log gets.
inline constexpr const char* kScorerUsage =
    "usage: vondrel-score LOG [options] | --odbc CONNECTION [options] | import LOG OUT.db [--table NAME]"
    " | --help | --version";

// The options every subcommand takes.
struct RunOptions {
  bool help = false;                 // --help, -h: the help, and nothing run
  std::optional<unsigned> codePage;  // --codepage N: the Windows code page of the logs' texts
};

// --help, -h and --codepage N: false for any other argument.
bool ReadRunOption(support::OptionReader& r, RunOptions& o);

struct ParsedRun {
  RunOptions common;
  std::function<int(Streams&)> run;  // returns the exit status; unset when common.help is
};

// What a subcommand's arguments (those after its name) ask for; a Failure when they ask for
// nothing it does.
using ParseFunction = ParsedRun (*)(std::span<const std::string> args);

}  // namespace vdx::score
