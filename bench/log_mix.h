#pragma once
// A deterministic, contest-like mix of QSOs for the benchmarks: about sixty DXCC entities with
// their callsign prefixes, continents and CQ zones, about 40 % Ukrainian stations sending their
// oblast ("599 URnn"), the six contest bands, CW and SSB, and stations worked on one to three
// band/mode slots. Every generated (callsign, band, mode) is distinct; the order is shuffled so
// that neighbouring QSOs land anywhere in the register.
#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace vdx::bench {

struct FileQso {
  std::string call, band, mode, report, dxcc, mainPrefix, continent, cqZone;
};

struct Entity {
  const char* dxcc;        // DXCC prefix
  const char* callPrefix;  // first characters of its callsigns
  const char* continent;
  const char* cqZone;
};

inline const std::vector<Entity>& Entities() {
  static const std::vector<Entity> list = {
      {"UR", "UT", "EU", "16"},  {"DL", "DL", "EU", "14"},   {"SP", "SP", "EU", "15"}, {"OK", "OK", "EU", "15"},
      {"OM", "OM", "EU", "15"},  {"HA", "HA", "EU", "15"},   {"YO", "YO", "EU", "20"}, {"LZ", "LZ", "EU", "20"},
      {"UA", "RA", "EU", "16"},  {"UA9", "RA9", "AS", "17"}, {"EW", "EW", "EU", "16"}, {"ER", "ER", "EU", "16"},
      {"YL", "YL", "EU", "15"},  {"LY", "LY", "EU", "15"},   {"ES", "ES", "EU", "15"}, {"OH", "OH", "EU", "15"},
      {"SM", "SM", "EU", "14"},  {"LA", "LA", "EU", "14"},   {"OZ", "OZ", "EU", "14"}, {"PA", "PA", "EU", "14"},
      {"ON", "ON", "EU", "14"},  {"F", "F", "EU", "14"},     {"G", "G", "EU", "14"},   {"GM", "GM", "EU", "14"},
      {"EI", "EI", "EU", "14"},  {"EA", "EA", "EU", "14"},   {"CT", "CT", "EU", "14"}, {"I", "IK", "EU", "15"},
      {"HB", "HB9", "EU", "14"}, {"OE", "OE", "EU", "15"},   {"S5", "S5", "EU", "15"}, {"9A", "9A", "EU", "15"},
      {"E7", "E7", "EU", "15"},  {"YU", "YU", "EU", "15"},   {"Z3", "Z3", "EU", "15"}, {"SV", "SV", "EU", "20"},
      {"TA", "TA", "AS", "20"},  {"4X", "4X", "AS", "20"},   {"UN", "UN", "AS", "17"}, {"4L", "4L", "AS", "21"},
      {"EK", "EK", "AS", "21"},  {"JA", "JA", "AS", "25"},   {"BY", "BY", "AS", "24"}, {"HL", "HL", "AS", "25"},
      {"VU", "VU", "AS", "22"},  {"K", "K", "NA", "5"},      {"VE", "VE", "NA", "4"},  {"XE", "XE", "NA", "6"},
      {"KP4", "KP4", "NA", "8"}, {"PY", "PY", "SA", "11"},   {"LU", "LU", "SA", "13"}, {"CE", "CE", "SA", "12"},
      {"YV", "YV", "SA", "9"},   {"ZS", "ZS", "AF", "38"},   {"CN", "CN", "AF", "33"}, {"SU", "SU", "AF", "34"},
      {"5B", "5B", "AS", "20"},  {"VK", "VK", "OC", "30"},   {"ZL", "ZL", "OC", "32"}, {"YB", "YB", "OC", "28"},
  };
  return list;
}

inline const char* const kBands[] = {"1.8", "3.5", "7", "14", "21", "28"};

// Makes `count` distinct QSOs; a different seed gives a different log.
inline std::vector<FileQso> MakeLog(size_t count, std::uint64_t seed) {
  std::mt19937_64 rng(seed);
  const auto& entities = Entities();
  std::vector<std::uint32_t> used(entities.size(), 0);
  // Prefix, digit and three-letter suffix: 10 * 26^3 callsigns per entity, visited in a scattered
  // order (7919 is prime to 175760, so the multiplication is a permutation). A callsign's length
  // tells its prefix's length, and prefixes of one length differ, so entities never collide.
  constexpr std::uint32_t kSpace = 10u * 26u * 26u * 26u;
  std::vector<FileQso> out;
  out.reserve(count + 3);
  while (out.size() < count) {
    const bool ur = rng() % 100 < 40;
    const size_t e = ur ? 0 : 1 + static_cast<size_t>(rng() % (entities.size() - 1));
    const Entity& ent = entities[e];
    const std::uint32_t k = static_cast<std::uint32_t>((std::uint64_t{used[e]++} * 7919u + seed % kSpace) % kSpace);
    std::string call = ent.callPrefix;
    call += static_cast<char>('0' + k % 10);
    std::uint32_t s = k / 10;
    for (int i = 0; i < 3; ++i) {
      call += static_cast<char>('A' + s % 26);
      s /= 26;
    }
    const std::string oblast = std::to_string(1 + rng() % 25);
    const int slots = 1 + (rng() % 10 < 3) + (rng() % 10 < 1);
    const std::uint32_t first = static_cast<std::uint32_t>(rng() % 12);
    for (int j = 0; j < slots && out.size() < count; ++j) {
      const std::uint32_t slot = (first + 5u * static_cast<std::uint32_t>(j)) % 12u;  // 5 is prime to 12
      FileQso q;
      q.call = call;
      q.band = kBands[slot % 6];
      q.mode = slot < 6 ? "CW" : "SSB";
      const std::string rst = q.mode == "CW" ? "599 " : "59 ";
      if (ur) {
        q.report = rst + "UR" + (oblast.size() == 1 ? "0" : "") + oblast;
      } else {
        const unsigned serial = 1 + static_cast<unsigned>(rng() % 999);
        std::string n = std::to_string(serial);
        q.report = rst + std::string(3 - n.size(), '0') + n;
      }
      q.dxcc = ent.dxcc;
      q.mainPrefix = ent.dxcc;
      q.continent = ent.continent;
      q.cqZone = ent.cqZone;
      out.push_back(std::move(q));
    }
  }
  std::shuffle(out.begin(), out.end(), rng);
  return out;
}

}  // namespace vdx::bench
