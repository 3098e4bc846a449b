#include <windows.h>

#include "support/program_files.h"
#include "support/wine_paths.h"

// The C runtime's own split of the UTF-16 command line, the one its argv has in the ANSI code
// page: the same arguments, whole.
struct CrtStartupInfo {
  int newMode;
};
extern "C" int __wgetmainargs(int* argc, wchar_t*** argv, wchar_t*** env, int expandWildcards, CrtStartupInfo* info);

namespace vdx::support {

namespace {
bool IsFile(const std::string& path) {
  const DWORD a = GetFileAttributesW(Utf16(path).c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) == 0;
}
}  // namespace

std::vector<std::string> Utf8Arguments(int, char**) {
  int n = 0;
  wchar_t** wide = nullptr;
  wchar_t** env = nullptr;
  CrtStartupInfo info{0};
  std::vector<std::string> args;
  if (__wgetmainargs(&n, &wide, &env, 0, &info) != 0 || wide == nullptr) return args;
  for (int i = 1; i < n; ++i) args.push_back(Utf8(wide[i]));
  return args;
}

std::string ProgramFolder() { return ExecutableFolder(); }

std::vector<std::string> CtyDatPlaces() { return {ProgramFolder() + "cty.dat"}; }

std::string FindCtyDat() {
  const std::string p = CtyDatPlaces().front();
  return IsFile(p) ? p : std::string();
}

std::string NoCtyDatText() {
  return "no cty.dat beside the program (" + CtyDatPlaces().front() +
         "): put the cty.dat of the release zip there, or a newer one from www.country-files.com, or give --cty FILE";
}

std::vector<std::string> DomListPlaces() { return {ProgramFolder() + "Plugins\\Vondrel.DOM"}; }

std::string AnsiFromUtf8(const std::string& utf8) { return Ansi(Utf16(utf8)); }

}  // namespace vdx::support
