#include "logs/cty_file.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace vdx::logs {

const std::vector<Text>& DefaultCtyPaths() {
  static const std::vector<Text> paths{
      "/usr/share/hamradio-files/cty.dat",
      "/usr/local/share/hamradio-files/cty.dat",
      "Z:/usr/share/hamradio-files/cty.dat",
  };
  return paths;
}

Text FindDefaultCty() {
  for (const Text& p : DefaultCtyPaths()) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(p, ec)) return p;
  }
  return {};
}

CtyDat LoadCty(const Text& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw CtyError(path + ": cannot be opened");
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) throw CtyError(path + ": cannot be read");
  try {
    return CtyDat::Parse(bytes);
  } catch (const CtyError& e) {
    throw CtyError(path + ": " + e.what());
  }
}

}  // namespace vdx::logs
