#pragma once
// The host's log table as the plug-in reads it: the eight columns of a row, in the order they are
// read, and one row's texts. The table holds only the other station; the own one comes with the
// host's record.
#include <array>
#include <cstddef>
#include <string_view>

namespace vdx {

enum class LogColumn : int { ReportReceived, DxccPrefix, MainPrefix, CallSign, Band, Mode, Continent, CqZone };
inline constexpr std::size_t LogColumnCount = 8;
// The column names, in the order of LogColumn (which is the order a row is read in).
inline constexpr std::array<std::string_view, LogColumnCount> LogColumnNames{
    "QSOReportRecived", "DXCCPrefix", "MainPrefix", "CallSign", "DigiBand", "QSOMode", "Continent", "CQZone"};

// One row's texts by column; views into cells that someone else keeps.
struct LogRow {
  std::array<std::string_view, LogColumnCount> Texts{};
  std::string_view operator[](LogColumn c) const { return Texts[static_cast<std::size_t>(c)]; }
  std::string_view& operator[](LogColumn c) { return Texts[static_cast<std::size_t>(c)]; }
};

}  // namespace vdx
