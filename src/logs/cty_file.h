#pragma once
// Where the country file lives and reading it once per run.
#include <string>
#include <vector>

#include "logs/cty_dat.h"

namespace vdx::logs {

// Where Debian's hamradio-files installs cty.dat (the programs look beside themselves first).
const std::vector<Text>& DefaultCtyPaths();
// The first of them that is a file, or empty.
Text FindDefaultCty();
// The whole file parsed; raises CtyError when it cannot be read or parsed.
CtyDat LoadCty(const Text& path);
}  // namespace vdx::logs
