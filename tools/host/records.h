#pragma once
// The records a host exchanges with the plug-in, laid out byte for byte as a Pascal host has
// them; the host's own copy, as every host author writes it from the plug-in's documentation.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace vondrel_host {

#pragma pack(push, 1)
struct ShortString {
  std::uint8_t length;
  char chars[255];

  std::string Get() const { return std::string(chars, length); }
  void Set(std::string_view s) {
    length = static_cast<std::uint8_t>(s.size() > 255 ? 255 : s.size());
    std::memcpy(chars, s.data(), length);
  }
};

struct ContestData {
  void* connection;  // SQLHDBC
  std::uint8_t unused4[8];
  ShortString tableName;
  ShortString callSign;
  std::uint8_t unused524[16];
  ShortString band, mode, continent, reportReceived;
  ShortString slot4, slot5, slot6;
  ShortString mainPrefix, dxccPrefix, cqZone;
  ShortString slot10, slot11, slot12;
  ShortString captionPrefix, ownContinent, slot15, ownDxccPrefix;
  ShortString slot17, slot18, slot19, slot20;
};

struct PluginInfo {
  ShortString name;
  std::int32_t value;
  ShortString kind;
  std::int32_t kindValue;
};
#pragma pack(pop)
static_assert(sizeof(ContestData) == 5916 && offsetof(ContestData, ownDxccPrefix) == 4636);
static_assert(sizeof(PluginInfo) == 520 && offsetof(PluginInfo, kind) == 260);

}  // namespace vondrel_host
