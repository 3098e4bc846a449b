#pragma once
// The errors vondrel-score reports and its exit statuses, in one place: every subcommand returns
// an ExitStatus or raises a Failure, whose kind decides the status (ExitStatusOf).
#include <string>

#include "support/failure.h"

namespace vdx::score {

using support::Failure;
using support::FailureKind;

// What a run did, as its exit status tells the caller.
enum class ExitStatus : int {
  Done = 0,         // read, scored or checked, and written in full
  NothingDone = 1,  // nothing written: a bad option, a log none of the formats read, a database
                    // error, an output that could not be written
  Skipped = 2,      // done and written, but records, files or folder entries were skipped (named
                    // on stderr); also a check's DIR refused before anything was read or written
  OutputLost = 3,   // the files were written in full, but what goes to stdout could not be written
};

constexpr int ExitStatusOf(ExitStatus s) { return static_cast<int>(s); }
constexpr int ExitStatusOf(FailureKind k) {
  switch (k) {
    case FailureKind::Refused: return ExitStatusOf(ExitStatus::Skipped);  // an output refused: nothing written
    case FailureKind::BadArguments:
    case FailureKind::NothingDone: break;
  }
  return ExitStatusOf(ExitStatus::NothingDone);
}

// A failure that leaves a thread of ours blocked inside a database driver, which nothing can call
// back: after the line the process ends at once, without running the destructors that would wait.
struct Unanswered : Failure {
  using Failure::Failure;
};

}  // namespace vdx::score
