#pragma once
// Where the country file lives and reading it once per run.
#include <string>
#include <vector>

#include "logs/cty_dat.h"

namespace vdx::logs {

// The places a cty.dat is looked for when none is named: where Debian's hamradio-files installs
// it, natively and as a Win32 program under Wine sees the same file.
const std::vector<Text>& DefaultCtyPaths();
// The first of them that is a file, or empty.
Text FindDefaultCty();
// The whole file parsed; raises CtyError when it cannot be read or parsed.
CtyDat LoadCty(const Text& path);
// The file a user named, or the first default one when none is named; raises CtyError, also
// when there is no default one.
CtyDat LoadNamedOrDefaultCty(const Text& named);

}  // namespace vdx::logs
