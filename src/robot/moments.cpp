#include "robot/moments.h"

#include <chrono>
#include <cstdio>

#include "check/contest_logs.h"

namespace vdx::robot {

std::optional<std::int64_t> ParseMoment(std::string_view text) {
  if (text.ends_with('Z')) text.remove_suffix(1);
  int seconds = 0;
  if (text.size() == 19) {
    if (text[16] != ':' || text[17] < '0' || text[17] > '5' || text[18] < '0' || text[18] > '9') return std::nullopt;
    seconds = (text[17] - '0') * 10 + (text[18] - '0');
    text.remove_suffix(3);
  }
  if (text.size() != 16 || text[10] != 'T' || text[13] != ':') return std::nullopt;
  const std::int32_t m = check::MinutesOf(text.substr(0, 10), text.substr(11));
  if (m == check::kNoTime) return std::nullopt;
  const std::int64_t moment = std::int64_t{m} * 60 + seconds;
  // A day the month does not have (2026-02-30, 2026-04-31) is a typing slip, not the day after.
  if (MomentText(moment).substr(0, 10) != text.substr(0, 10)) return std::nullopt;
  return moment;
}

Text MomentText(std::int64_t seconds) {
  const std::chrono::sys_seconds t{std::chrono::seconds(seconds)};
  const auto day = std::chrono::floor<std::chrono::days>(t);
  const std::chrono::year_month_day ymd{day};
  const std::chrono::hh_mm_ss hms{t - day};
  char out[32];
  std::snprintf(out, sizeof out, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                static_cast<int>(hms.seconds().count()));
  return out;
}

std::int64_t NowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace vdx::robot
