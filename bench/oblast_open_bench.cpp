// Opening the oblast window natively, headless, on list files of 10,000 and 100,000 lines.
//   oblast_open_bench [runs]
#include "oblast_open.h"

#include <unistd.h>

#include <cstdlib>

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  const auto folder = std::filesystem::temp_directory_path() / ("vdx-oblast-open-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const int rc = vdx::bench::RunOblastOpen("natively", folder, (folder / "log.db").string(), runs);
  std::filesystem::remove_all(folder);
  return rc;
}
