#pragma once
// The report an entrant receives for its log (reports/CALL.txt, and on its page), as UTF-8 text.
#include <cstdint>

#include "check/contest_check.h"
#include "check/contest_logs.h"

namespace vdx::check {

// The report of one log, as UTF-8 text.
Text LogReport(const ContestLogs& logs, const CheckResult& result, std::uint32_t log);

}  // namespace vdx::check
