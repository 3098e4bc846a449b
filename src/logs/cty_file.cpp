#include "logs/cty_file.h"

#include <filesystem>

#include "base/paths.h"
#include "logs/file_bytes.h"

namespace vdx::logs {

const std::vector<Text>& DefaultCtyPaths() {
  static const std::vector<Text> paths{
      "/usr/share/hamradio-files/cty.dat",
      "/usr/local/share/hamradio-files/cty.dat",
  };
  return paths;
}

Text FindDefaultCty() {
  for (const Text& p : DefaultCtyPaths()) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(Utf8Path(p), ec)) return p;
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

}  // namespace vdx::logs
