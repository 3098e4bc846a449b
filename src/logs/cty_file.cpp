#include "logs/cty_file.h"

#include <filesystem>

#include "logs/file_bytes.h"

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
  std::string why;
  const std::optional<std::string> bytes = ReadFileBytes(path, &why);
  if (!bytes) throw CtyError(path + ": " + why);
  try {
    return CtyDat::Parse(*bytes);
  } catch (const CtyError& e) {
    throw CtyError(path + ": " + e.what());
  }
}

CtyDat LoadNamedOrDefaultCty(const Text& named) {
  Text path = named;
  if (path.empty()) {
    path = FindDefaultCty();
    if (path.empty())
      throw CtyError("no cty.dat found at " + DefaultCtyPaths().front() +
                     ": install Debian's hamradio-files or give --cty FILE");
  }
  return LoadCty(path);
}

}  // namespace vdx::logs
