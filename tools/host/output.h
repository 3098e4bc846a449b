#pragma once
// What every job of the host shares: its failure, and its one line of output per command.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "support/failure.h"

namespace vdx::host {

// A bad argument, a DLL that cannot be loaded or a database failure: the programs' one error,
// whatever its kind exit status 1 (main.cpp).
using support::Failure;
using support::FailureKind;

// One line on standard output, flushed at once (a caller may read while the host runs on).
void Say(const std::string& line);
std::string Hex(std::uintptr_t v);

}  // namespace vdx::host
