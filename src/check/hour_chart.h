#pragma once
// The chart of a log's page: its QSOs per hour, a lane per band, each hour a bar of the QSOs that
// count with those removed stacked on top. Every log's chart spans the contest's hours from its
// start (CheckResult::Start, End), so that an hour stands at the same place on every page.
// Counting (from the log) and geometry (pixels, from the counts alone) are apart, so that the
// geometry is tested on counts made by hand.
#include <cstdint>
#include <vector>

#include "check/contest_check.h"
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
  std::int32_t FirstHour = 0;    // minutes since 1970 of the chart's first hour: the contest's start
  int Hours = 1;                 // the chart's hours: the contest's, at most kChartHours
  std::vector<BandHours> Lanes;  // the band table's order, then any other band by its text
  std::int64_t Outside = 0;      // QSOs with no time or outside the chart's hours
};

// The bands' order on a log's page: the band table's first, then any other by its text.
int BandOrder(std::string_view band);

// A week: a contest longer than that is charted for its first week.
inline constexpr int kChartHours = 168;

// The log's QSOs at their times corrected by its clock offset, in the contest's hours.
HourCounts CountHours(const ContestLogs& logs, const CheckResult& result, std::uint32_t log);

struct ChartBar {
  int X, Y, Width, Height;  // Y is the top; Height at least 1 for any QSO
};

struct ChartLane {
  int LabelY = 0;  // the band's label, at x 2
  int TopY = 0;    // where a bar of the chart's peak count ends
  int BaseY = 0;   // the lane's axis, where its bars stand
  std::vector<ChartBar> Counted, Removed;
  int TotalCounted = 0, TotalRemoved = 0;
};

// A mark of the time axis: one per hour from the start, every few a label of the hour (UTC,
// "HH", or "HHMM" where the start is not on the hour).
struct ChartTick {
  int X = 0;
  Text Label;  // empty for an hour without a label
};

struct ChartLayout {
  int Width = 0, Height = 0;
  int AxisLeft = 0, AxisRight = 0;  // the lanes' axes from, to
  int LegendY = 0;                  // the legend's line, above the lanes, from AxisLeft
  int TimeAxisY = 0;                // the time axis under the lanes; its labels below it
  int FootY = 0;                    // the caption under the axis, from AxisLeft
  int Peak = 1;                     // the count a lane's full height stands for
  int HourWidth = 0;                // the pixels of an hour, the same for every log of a contest
  std::vector<ChartTick> Ticks;     // from AxisLeft, one per hour and one at the end
  std::vector<ChartLane> Lanes;     // as in the counts
};

// Bars are scaled to the busiest hour of any band, so that lanes compare; the width is the
// counts' hours, whatever hours the log used.
ChartLayout LayOutChart(const HourCounts& counts);

}  // namespace vdx::check
