#pragma once
// The chart of a log's page: its QSOs per hour, a lane per band, each hour a bar of the QSOs that
// count with those removed stacked on top. Counting (from the log) and geometry (pixels, from the
// counts alone) are apart, so that the geometry is tested on counts made by hand.
#include <cstdint>
#include <vector>

#include "check/contest_logs.h"

namespace vdx::check {

struct HourCount {
  int Counted = 0, Removed = 0;
};

struct BandHours {
  Text Band;                     // the band's text as logged (MHz)
  std::vector<HourCount> Hours;  // from the first hour on; shorter where the band ends earlier
};

struct HourCounts {
  std::int32_t FirstHour = 0;    // minutes since 1970 of the log's first hour with a QSO
  std::vector<BandHours> Lanes;  // the band table's order, then any other band by its text
  std::int64_t Outside = 0;      // QSOs with no time or more than a week after the first hour
};

// A week: a wrong date beyond it is left out of the chart.
inline constexpr int kChartHours = 168;

HourCounts CountHours(const ContestLogs& logs, std::uint32_t log);

struct ChartBar {
  int X, Y, Width, Height;  // Y is the top; Height at least 1 for any QSO
};

struct ChartLane {
  int LabelY = 0;  // the band's label, at x 2
  int BaseY = 0;   // the lane's axis, where its bars stand
  std::vector<ChartBar> Counted, Removed;
  int TotalCounted = 0, TotalRemoved = 0;
};

struct ChartLayout {
  int Width = 0, Height = 0;
  int AxisLeft = 0, AxisRight = 0;  // the lanes' axes from, to
  int FootY = 0;                    // the line under the lanes, from AxisLeft
  std::vector<ChartLane> Lanes;     // as in the counts
};

// Bars are scaled to the busiest hour of any band, so that lanes compare.
ChartLayout LayOutChart(const HourCounts& counts);

}  // namespace vdx::check
