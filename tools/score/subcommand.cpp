#include "subcommand.h"

namespace vdx::score {

bool ReadRunOption(support::OptionReader& r, RunOptions& o) {
  if (r.Is("--help") || r.Is("-h")) {
    o.help = true;
  } else if (r.Is("--codepage")) {
    o.codePage = static_cast<unsigned>(r.Number(5, "takes a Windows code page number"));
  } else {
    return false;
  }
  return true;
}

}  // namespace vdx::score
