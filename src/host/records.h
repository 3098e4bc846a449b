#pragma once
// The two records exchanged with the host. Their byte layout is a fixed interface: every offset
// is pinned below. In the 32-bit plug-in Connection is a 4-byte handle; in the native build it is
// a 64-bit handle in bytes 0 to 7 (its high half in the first four unused bytes after it) and
// every other offset stays the same.
#include <cstddef>
#include <cstdint>

#include "host/shortstring.h"

namespace vdx {

#pragma pack(push, 1)
struct TContestData {
  void* Connection;                            // 0: the host's ODBC connection handle (SQLHDBC)
  std::uint8_t Unused4[12 - sizeof(void*)];    // 4 (native: 8)
  ShortString TableName;                       // 12
  ShortString CallSign;                        // 268
  std::uint8_t Unused524[16];                  // 524
  ShortString Band;                            // 540  slot 0
  ShortString Mode;                            // 796  slot 1
  ShortString Continent;                       // 1052 slot 2
  ShortString ReportReceived;                  // 1308 slot 3
  ShortString Slot4, Slot5, Slot6;             // 1564, 1820, 2076
  ShortString MainPrefix;                      // 2332 slot 7
  ShortString DxccPrefix;                      // 2588 slot 8
  ShortString CqZone;                          // 2844 slot 9
  ShortString Slot10, Slot11, Slot12;          // 3100, 3356, 3612
  ShortString CaptionPrefix;                   // 3868 slot 13
  ShortString OwnContinent;                    // 4124 slot 14
  ShortString Slot15;                          // 4380
  ShortString OwnDxccPrefix;                   // 4636 slot 16
  ShortString Slot17, Slot18, Slot19, Slot20;  // 4892, 5148, 5404, 5660
};

struct TPluginInfo {
  ShortString PluginName;    // 0
  std::int32_t PluginValue;  // 256
  ShortString PluginKind;    // 260
  std::int32_t KindValue;    // 516
};
#pragma pack(pop)

static_assert(sizeof(TContestData) == 5916);
static_assert(offsetof(TContestData, Connection) == 0);
static_assert(offsetof(TContestData, TableName) == 12);
static_assert(offsetof(TContestData, CallSign) == 268);
static_assert(offsetof(TContestData, Unused524) == 524);
static_assert(offsetof(TContestData, Band) == 540);
static_assert(offsetof(TContestData, Mode) == 796);
static_assert(offsetof(TContestData, Continent) == 1052);
static_assert(offsetof(TContestData, ReportReceived) == 1308);
static_assert(offsetof(TContestData, Slot4) == 1564);
static_assert(offsetof(TContestData, MainPrefix) == 2332);
static_assert(offsetof(TContestData, DxccPrefix) == 2588);
static_assert(offsetof(TContestData, CqZone) == 2844);
static_assert(offsetof(TContestData, Slot10) == 3100);
static_assert(offsetof(TContestData, CaptionPrefix) == 3868);
static_assert(offsetof(TContestData, OwnContinent) == 4124);
static_assert(offsetof(TContestData, Slot15) == 4380);
static_assert(offsetof(TContestData, OwnDxccPrefix) == 4636);
static_assert(offsetof(TContestData, Slot17) == 4892);
static_assert(offsetof(TContestData, Slot20) == 5660);

static_assert(sizeof(TPluginInfo) == 520);
static_assert(offsetof(TPluginInfo, PluginName) == 0);
static_assert(offsetof(TPluginInfo, PluginValue) == 256);
static_assert(offsetof(TPluginInfo, PluginKind) == 260);
static_assert(offsetof(TPluginInfo, KindValue) == 516);

}  // namespace vdx
