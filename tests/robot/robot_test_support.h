#pragma once
// What the robot's tests share: a country file loaded once, a Cabrillo log of the contest made
// from a few lines, and a fresh folder per test.
#include <filesystem>
#include <string>
#include <string_view>

#include "logs/cty_dat.h"
#include "support/program_files.h"

namespace vdx::robot::test {

inline const logs::CtyDat& Countries() {
  static const logs::CtyDat cty = support::LoadCtyDat("");
  return cty;
}

// A log of the contest: the header lines given (each "TAG: value"), then the QSO lines.
inline std::string CabrilloLog(std::string_view header, std::string_view qsos) {
  return "START-OF-LOG: 3.0\n" + std::string(header) + std::string(qsos) + "END-OF-LOG:\n";
}

inline constexpr std::string_view kHeader =
    "CALLSIGN: UT0ZZ\nCONTEST: VONDREL-DX\nCATEGORY-OPERATOR: SINGLE-OP\nCATEGORY-BAND: ALL\n"
    "CATEGORY-MODE: CW\nEMAIL: ut0zz@example.org\n";
inline constexpr std::string_view kQsos =
    "QSO: 14025 CW 2026-03-21 1300 UT0ZZ 599 UR05 DL1ZZZ 599 001\n"
    "QSO:  7012 CW 2026-03-21 1400 UT0ZZ 599 UR05 UR5ZZZ 599 UR07\n"
    "QSO: 21030 CW 2026-03-22 0100 UT0ZZ 599 UR05 K1ZZ 599 002\n";

// A folder of its own under the system's temporary folder, emptied first.
inline std::filesystem::path FreshFolder(const std::string& name) {
  const std::filesystem::path p = std::filesystem::temp_directory_path() / ("vondrel-robot-test-" + name);
  std::filesystem::remove_all(p);
  std::filesystem::create_directories(p);
  return p;
}

}  // namespace vdx::robot::test
