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

// One line on standard output, flushed at once (a caller may read while the host runs on). A
// file name, a log's text or an argument in it stays on the line: control bytes are escaped.
void Say(const std::string& line);
// One line on standard error, after "vondrel-host: ", escaped the same way.
void Complain(const std::string& line);
std::string Hex(std::uintptr_t v);

}  // namespace vdx::host
