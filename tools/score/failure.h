#pragma once
// The errors vondrel-score reports: a line on stderr and exit status 1.
#include <stdexcept>

#include "base/errors.h"

namespace vdx::score {

struct Failure : vdx::Error {
  using vdx::Error::Error;
};

// A failure that leaves a thread of ours blocked inside a database driver, which nothing can call
// back: after the line the process ends at once, without running the destructors that would wait.
struct Unanswered : Failure {
  using Failure::Failure;
};

}  // namespace vdx::score
