#include "support/program_files.h"

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "logs/cty_file.h"

namespace vdx::support {

logs::CtyDat LoadCtyDat(const std::string& named) {
  std::string path = named;
  if (path.empty()) path = FindCtyDat();
  if (path.empty()) throw logs::CtyError(NoCtyDatText());
  return logs::LoadCty(path);
}

std::string CtyDatLine() {
  const std::string found = FindCtyDat();
  if (found.empty()) return "cty.dat: none (" + NoCtyDatText() + ")";
  const std::filesystem::path path(std::u8string(found.begin(), found.end()));
  std::error_code ec;
  const auto written = std::filesystem::last_write_time(path, ec);
  const std::u8string shown = path.lexically_normal().u8string();
  std::string line = "cty.dat: " + std::string(shown.begin(), shown.end());
  if (ec) return line;
  const auto day = std::chrono::floor<std::chrono::days>(std::chrono::file_clock::to_sys(written));
  const std::chrono::year_month_day date(day);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()));
  return line + " (file of " + text + ")";
}

}  // namespace vdx::support
