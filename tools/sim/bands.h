#pragma once
// The six contest bands and the three modes of a simulated contest, with what a log writes for
// them.
#include <array>
#include <string_view>

namespace vdx::sim {

inline constexpr int BandCount = 6;
inline constexpr int ModeCount = 3;
enum Mode { Cw = 0, Ssb = 1, Digi = 2 };

struct BandInfo {
  std::string_view Text;      // the band as the checker names it
  std::string_view Category;  // CATEGORY-BAND
  int CwLow, CwHigh;          // kHz
  int PhLow, PhHigh;
  int DigiLow, DigiHigh;
};
inline constexpr std::array<BandInfo, BandCount> Bands{{
    {"1.8", "160M", 1810, 1838, 1843, 1990, 1838, 1842},
    {"3.5", "80M", 3500, 3570, 3600, 3790, 3570, 3590},
    {"7", "40M", 7000, 7035, 7060, 7190, 7035, 7045},
    {"14", "20M", 14000, 14070, 14150, 14340, 14070, 14095},
    {"21", "15M", 21000, 21070, 21200, 21440, 21070, 21100},
    {"28", "10M", 28000, 28070, 28400, 28600, 28070, 28120},
}};
inline constexpr std::array<std::string_view, ModeCount> CabrilloModes{"CW", "PH", "DG"};
inline constexpr std::array<std::string_view, ModeCount> ModeNames{"CW", "SSB", "DG"};
inline constexpr std::array<std::string_view, ModeCount> Reports{"599", "59", "599"};

}  // namespace vdx::sim
