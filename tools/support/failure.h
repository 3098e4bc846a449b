#pragma once
// The one error the programs raise to end a run: a line for stderr and what kind of failure it
// is. Each program maps the kinds to its exit statuses in one place of its own (vondrel-score's
// failure.h, vondrel-host's and vondrel-sim's main.cpp).
#include <string>

#include "base/errors.h"

namespace vdx::support {

enum class FailureKind {
  NothingDone,   // the run could not do its work (a file unreadable, a database error, ...)
  BadArguments,  // the command line asks for what the program does not do
  Refused,       // an output the program will not replace; nothing was read or written
};

struct Failure : vdx::Error {
  explicit Failure(const std::string& what, FailureKind kind = FailureKind::NothingDone)
      : vdx::Error(what), Kind(kind) {}
  FailureKind Kind;
};

}  // namespace vdx::support
