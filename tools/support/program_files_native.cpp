#include <unistd.h>

#include <filesystem>
#include <vector>

#include "logs/cty_file.h"
#include "support/program_files.h"

namespace vdx::support {

namespace {
// Where `cmake --install` puts the data files, relative to the program in bin/.
constexpr const char* kShareFolder = "../share/vondrel-dx-contest/";

bool IsFile(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}
}  // namespace

std::vector<std::string> Utf8Arguments(int argc, char** argv) { return {argv + (argc > 0 ? 1 : 0), argv + argc}; }

std::string ProgramFolder() {
  std::vector<char> buf(4096);
  const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  const std::string path = n > 0 ? std::string(buf.data(), static_cast<size_t>(n)) : std::string();
  return path.substr(0, path.find_last_of('/') + 1);
}

std::vector<std::string> CtyDatPlaces() {
  const std::string folder = ProgramFolder();
  std::vector<std::string> places{folder + "cty.dat", folder + kShareFolder + "cty.dat"};
  const std::vector<std::string>& debian = logs::DefaultCtyPaths();
  places.insert(places.end(), debian.begin(), debian.end());
  return places;
}

std::string FindCtyDat() {
  for (const std::string& p : CtyDatPlaces())
    if (IsFile(p)) return p;
  return {};
}

std::string NoCtyDatText() {
  return "no cty.dat found beside the program nor at " + logs::DefaultCtyPaths().front() +
         ": install Debian's hamradio-files (apt install hamradio-files) or give --cty FILE";
}

std::vector<std::string> DomListPlaces() {
  const std::string folder = ProgramFolder();
  return {folder + "Plugins/Vondrel.DOM", folder + kShareFolder + "Plugins/Vondrel.DOM"};
}

std::string AnsiFromUtf8(const std::string& utf8) { return utf8; }

}  // namespace vdx::support
