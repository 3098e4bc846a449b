#include "check/hour_chart.h"

#include <algorithm>
#include <map>

#include "scoring/band_table.h"

namespace vdx::check {
namespace {

constexpr int kLeft = 64, kLane = 60, kTop = 28, kRightMargin = 16, kFoot = 44;
constexpr int kScale = kLane - 12;  // the height of the peak's bar
constexpr int kLegendWidth = 380;   // the legend's room above the lanes

// The pixels of an hour: a chart of about 720, an hour between 6 and 24.
int HourWidth(int hours) { return std::clamp(720 / hours, 6, 24); }

// A count's height in a lane: in proportion to the peak, never less than a pixel.
int BarHeight(int n, int peak) { return n > 0 ? std::max(n * kScale / peak, 1) : 0; }

// Hours between two labels of the time axis: the fewest that leave room for a label's text.
int LabelStep(size_t labelChars, int hourWidth) {
  const int room = static_cast<int>(labelChars) * 7 + 8;
  for (const int step : {1, 2, 3, 4, 6, 12, 24})
    if (step * hourWidth >= room) return step;
  return 24;
}

}  // namespace

int BandOrder(std::string_view band) {
  const int n = BandNumber(band);
  return n == 0 ? 100 : n;
}

HourCounts CountHours(const ContestLogs& logs, const CheckResult& result, std::uint32_t log) {
  const CheckLog& l = logs.Logs[log];
  const int offset = log < result.Logs.size() ? result.Logs[log].ClockOffset : 0;
  HourCounts out;
  if (result.Start != kNoTime) {
    out.FirstHour = result.Start;
    const std::int64_t minutes = static_cast<std::int64_t>(result.End) - result.Start;
    out.Hours = static_cast<int>(std::clamp<std::int64_t>((minutes + 59) / 60, 1, kChartHours));
  }
  std::map<std::pair<int, Text>, std::vector<HourCount>> lanes;
  std::vector<std::vector<HourCount>*> laneOfBand(logs.Bands.Size(), nullptr);
  for (std::uint32_t i = l.First; i < l.First + l.Count; ++i) {
    const CheckQso& q = logs.Qsos[i];
    if (q.status == Status::Struck) continue;  // no line claimed
    const std::int64_t since = static_cast<std::int64_t>(q.time) - offset - out.FirstHour;
    if (q.time == kNoTime || result.Start == kNoTime || since < 0 || since / 60 >= out.Hours) {
      ++out.Outside;
      continue;
    }
    const size_t h = static_cast<size_t>(since / 60);
    std::vector<HourCount>*& known = laneOfBand[logs.BandModes[q.bandMode].Band];
    if (known == nullptr) {
      const std::string_view band = logs.BandText(q);
      known = &lanes[{BandOrder(band), Text(band)}];
    }
    std::vector<HourCount>& lane = *known;
    if (lane.size() < h + 1) lane.resize(h + 1);
    (Counts(q.status) ? lane[h].Counted : lane[h].Removed) += 1;
  }
  for (auto& [key, hours] : lanes) out.Lanes.push_back({key.second, std::move(hours)});
  return out;
}

ChartLayout LayOutChart(const HourCounts& counts) {
  ChartLayout out;
  const int hours = std::max(counts.Hours, 1);
  for (const BandHours& lane : counts.Lanes)
    for (const HourCount& h : lane.Hours) out.Peak = std::max(out.Peak, h.Counted + h.Removed);
  const int bar = HourWidth(hours);
  out.HourWidth = bar;
  out.Width = std::max(kLeft + hours * bar, kLeft + kLegendWidth) + kRightMargin;
  out.Height = kTop + static_cast<int>(counts.Lanes.size()) * kLane + kFoot;
  out.AxisLeft = kLeft;
  out.AxisRight = kLeft + hours * bar;
  out.LegendY = 16;
  out.TimeAxisY = kTop + static_cast<int>(counts.Lanes.size()) * kLane;
  out.FootY = out.Height - 6;
  const bool onTheHour = counts.FirstHour % 60 == 0;
  const int step = LabelStep(onTheHour ? 2 : 4, bar);
  for (int h = 0; h <= hours; ++h) {
    ChartTick& tick = out.Ticks.emplace_back();
    tick.X = kLeft + h * bar;
    if (h % step == 0 && h < hours) {
      tick.Label = ClockText(counts.FirstHour + h * 60);
      if (onTheHour) tick.Label.resize(2);
    }
  }
  for (size_t n = 0; n < counts.Lanes.size(); ++n) {
    const BandHours& band = counts.Lanes[n];
    ChartLane& lane = out.Lanes.emplace_back();
    lane.BaseY = kTop + static_cast<int>(n + 1) * kLane - 6;
    lane.TopY = lane.BaseY - kScale;
    lane.LabelY = lane.BaseY - kLane / 2 + 4;
    for (size_t h = 0; h < band.Hours.size() && h < static_cast<size_t>(hours); ++h) {
      const auto [counted, removed] = band.Hours[h];
      lane.TotalCounted += counted;
      lane.TotalRemoved += removed;
      const int x = kLeft + static_cast<int>(h) * bar;
      const int hc = BarHeight(counted, out.Peak), hr = BarHeight(removed, out.Peak);
      if (hc > 0) lane.Counted.push_back({x, lane.BaseY - hc, bar - 1, hc});
      if (hr > 0) lane.Removed.push_back({x, lane.BaseY - hc - hr, bar - 1, hr});
    }
  }
  return out;
}

}  // namespace vdx::check
