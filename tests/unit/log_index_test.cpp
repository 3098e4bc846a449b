// The check's two orders of each log's QSOs: by worked callsign, band and mode, and time; by band
// and mode and time. Each lookup gives the log's own QSOs only, in the order it promises.
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "check/log_index.h"
#include "check_logs.h"

namespace vdx::check {
namespace {

using checktest::ContestOf;

// DL1ZZZ's log comes first, so that UT0ZZ's QSOs do not begin the store. UT0ZZ's lines are
// in no order of time or call.
const ContestLogs& Logs() {
  static const ContestLogs logs = ContestOf({
      {"DL1ZZZ", {{720, "UT0ZZ"}, {725, "DL1AB"}}},
      {"UT0ZZ",
       {{750, "DL1AB"},               // line 1
        {720, "OK1XY"},               // 2
        {730, "DL1AB"},               // 3
        {735, "DL1AB", "7"},          // 4
        {740, "DL1AB"},               // 5
        {720, "DL1AB", "7"},          // 6
        {760, "OK1XY", "14", "SSB"},  // 7
        {725, "OK1XY"},               // 8
        {745, "DL1ZZZ"}}},            // 9
  });
  return logs;
}

std::uint32_t BandMode(const std::string& band, const std::string& mode) {
  for (const CheckQso& q : Logs().Qsos)
    if (Logs().BandText(q) == band && Logs().ModeText(q) == mode) return q.bandMode;
  ADD_FAILURE() << "no QSO on " << band << " " << mode;
  return 0;
}

// The lines of a lookup's QSOs, each of which must be the log's own.
std::vector<std::uint32_t> Lines(std::uint32_t log, std::span<const std::uint32_t> qsos) {
  std::vector<std::uint32_t> lines;
  const CheckLog& l = Logs().Logs[log];
  for (const std::uint32_t q : qsos) {
    EXPECT_TRUE(q >= l.First && q < l.First + l.Count) << "QSO " << q << " is not of " << l.Call;
    lines.push_back(Logs().Qsos[q].line);
  }
  return lines;
}

TEST(LogIndex, EachLookupGivesTheLogsQsosInItsOrder) {
  const LogIndex index(Logs());
  const std::uint32_t dl1zzz = 0, ut0zz = 1;
  const std::uint32_t cw20 = BandMode("14", "CW"), cw40 = BandMode("7", "CW"), ssb20 = BandMode("14", "SSB");
  auto call = [](const char* c) { return Logs().Calls.Find(c); };
  auto at = [](const char* hhmm) { return MinutesOf("2026-12-19", hhmm); };
  using Lines_ = std::vector<std::uint32_t>;
  const struct {
    const char* name;
    std::uint32_t log;
    std::span<const std::uint32_t> got;
    Lines_ lines;
  } cases[] = {
      {"a pair in time order", ut0zz, index.Pair(ut0zz, call("DL1AB"), cw20), {3, 5, 1}},
      {"a pair on another band", ut0zz, index.Pair(ut0zz, call("DL1AB"), cw40), {6, 4}},
      {"a pair of another log", dl1zzz, index.Pair(dl1zzz, call("DL1AB"), cw20), {2}},
      {"a call the log did not work", ut0zz, index.Pair(ut0zz, call("UT0ZZ"), cw20), {}},
      {"a call worked on another band only", ut0zz, index.Pair(ut0zz, call("OK1XY"), cw40), {}},
      {"a call on every band and mode", ut0zz, index.WithCall(ut0zz, call("OK1XY")), {2, 8, 7}},
      {"from a minute on, that minute's QSO first", ut0zz, index.From(ut0zz, cw20, at("1205")), {8, 3, 5, 9, 1}},
      {"from before the first", ut0zz, index.From(ut0zz, cw40, at("0000")), {6, 4}},
      {"from after the last", ut0zz, index.From(ut0zz, cw20, at("1251")), {}},
      {"from, on one band and mode only", ut0zz, index.From(ut0zz, ssb20, at("1200")), {7}},
      {"from, in another log", dl1zzz, index.From(dl1zzz, cw20, at("1200")), {1, 2}},
  };
  for (const auto& c : cases) EXPECT_EQ(Lines(c.log, c.got), c.lines) << c.name;

  // By callsign in the order of the calls' numbers (the store's first text DL1ZZZ, then DL1AB,
  // OK1XY), then band and mode, then time; the times beside them, and beside a part of them.
  const std::span<const std::uint32_t> byCall = index.ByCall(ut0zz);
  EXPECT_EQ(Lines(ut0zz, byCall), (Lines_{9, 3, 5, 1, 6, 4, 2, 8, 7}));
  const std::span<const std::int32_t> times = index.TimesByCall(ut0zz);
  ASSERT_EQ(times.size(), byCall.size());
  for (size_t k = 0; k < byCall.size(); ++k) EXPECT_EQ(times[k], Logs().Qsos[byCall[k]].time) << k;
  const std::span<const std::uint32_t> pair = index.Pair(ut0zz, call("DL1AB"), cw40);
  const std::span<const std::int32_t> pairTimes = index.TimesOf(ut0zz, pair);
  EXPECT_EQ(std::vector<std::int32_t>(pairTimes.begin(), pairTimes.end()),
            (std::vector<std::int32_t>{at("1200"), at("1215")}));
}

}  // namespace
}  // namespace vdx::check
