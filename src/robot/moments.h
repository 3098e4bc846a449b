#pragma once
// Moments of the robot in UTC: the contest period and the deadline as the organiser gives them
// ("2026-03-21T12:00"), the time a submission arrived ("2026-03-21T12:00:05Z").
#include <cstdint>
#include <optional>
#include <string_view>

#include "base/text.h"

namespace vdx::robot {

// Seconds since 1970-01-01 00:00 UTC of "YYYY-MM-DDTHH:MM" or "YYYY-MM-DDTHH:MM:SS" (a trailing Z
// allowed); nullopt for any other text.
std::optional<std::int64_t> ParseMoment(std::string_view text);
// "YYYY-MM-DDTHH:MM:SSZ".
Text MomentText(std::int64_t seconds);
// Now, in seconds since 1970.
std::int64_t NowSeconds();

}  // namespace vdx::robot
