#include "check/hour_chart.h"

#include <algorithm>
#include <map>

#include "scoring/band_table.h"

namespace vdx::check {
namespace {

// The band texts of the bands' order: the band table's first, then any other by its text.
int BandOrder(std::string_view band) {
  const int n = BandNumber(band);
  return n == 0 ? 100 : n;
}

constexpr int kLeft = 48, kBar = 6, kLane = 60, kTop = 10, kRightMargin = 10, kFoot = 24;

// A count's height in a lane: in proportion to the peak, never less than a pixel.
int BarHeight(int n, int peak) { return n > 0 ? std::max(n * (kLane - 12) / peak, 1) : 0; }

}  // namespace

HourCounts CountHours(const ContestLogs& logs, std::uint32_t log) {
  const CheckLog& l = logs.Logs[log];
  HourCounts out;
  std::int64_t first = INT64_MAX;
  for (std::uint32_t i = l.First; i < l.First + l.Count; ++i)
    if (logs.Qsos[i].time != kNoTime) first = std::min<std::int64_t>(first, logs.Qsos[i].time / 60);
  if (first == INT64_MAX) first = 0;  // no QSO with a time: no chart, and no first hour to name
  out.FirstHour = static_cast<std::int32_t>(first * 60);
  std::map<std::pair<int, Text>, std::vector<HourCount>> lanes;
  std::vector<std::vector<HourCount>*> laneOfBand(logs.Bands.Size(), nullptr);
  for (std::uint32_t i = l.First; i < l.First + l.Count; ++i) {
    const CheckQso& q = logs.Qsos[i];
    if (q.time == kNoTime || q.time / 60 - first >= kChartHours) {
      ++out.Outside;
      continue;
    }
    const size_t h = static_cast<size_t>(q.time / 60 - first);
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
  int peak = 1;
  size_t hours = 0;
  for (const BandHours& lane : counts.Lanes) {
    hours = std::max(hours, lane.Hours.size());
    for (const HourCount& h : lane.Hours) peak = std::max(peak, h.Counted + h.Removed);
  }
  ChartLayout out;
  out.Width = kLeft + static_cast<int>(std::max<size_t>(hours, 1)) * kBar + kRightMargin;
  out.Height = kTop + static_cast<int>(counts.Lanes.size()) * kLane + kFoot;
  out.AxisLeft = kLeft;
  out.AxisRight = out.Width - kRightMargin;
  out.FootY = out.Height - 6;
  for (size_t n = 0; n < counts.Lanes.size(); ++n) {
    const BandHours& band = counts.Lanes[n];
    ChartLane& lane = out.Lanes.emplace_back();
    lane.BaseY = kTop + static_cast<int>(n + 1) * kLane - 6;
    lane.LabelY = lane.BaseY - kLane / 2;
    for (size_t h = 0; h < band.Hours.size(); ++h) {
      const auto [counted, removed] = band.Hours[h];
      lane.TotalCounted += counted;
      lane.TotalRemoved += removed;
      const int x = kLeft + static_cast<int>(h) * kBar;
      const int hc = BarHeight(counted, peak), hr = BarHeight(removed, peak);
      if (hc > 0) lane.Counted.push_back({x, lane.BaseY - hc, kBar - 1, hc});
      if (hr > 0) lane.Removed.push_back({x, lane.BaseY - hc - hr, kBar - 1, hr});
    }
  }
  return out;
}

}  // namespace vdx::check
