#pragma once
// What every job of the host shares: its failure, and its one line of output per command.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "base/errors.h"

namespace vdx::host {

// A bad argument, a DLL that cannot be loaded or a database failure: exit status 1.
struct Failure : vdx::Error {
  using vdx::Error::Error;
};

// One line on standard output, flushed at once (a caller may read while the host runs on).
void Say(const std::string& line);
std::string Hex(std::uintptr_t v);

}  // namespace vdx::host
