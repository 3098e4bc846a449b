// Opening the oblast window on real windows under Wine, on list files of 10,000 and 100,000
// lines.
//   oblast_open_bench.exe /unix/path/log.db [runs]
#include <windows.h>

#include <cstdlib>

#include "oblast_open.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: oblast_open_bench /unix/path/log.db [runs]\n");
    return 1;
  }
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  const std::filesystem::path folder = std::filesystem::path(temp) / "vdx-oblast-open";
  return vdx::bench::RunOblastOpen("under Wine", folder, argv[1], runs);
}
