#pragma once
// The one kind of error vondrel-score reports: a line on stderr and exit status 1.
#include <stdexcept>

namespace vdx::score {

struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace vdx::score
