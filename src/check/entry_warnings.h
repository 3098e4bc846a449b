#pragma once
// What an entry's header says against what the check found, as warnings on the entry (they
// change no figure and no rank): a CONTEST: tag of another contest (no tag is fine), a
// CLAIMED-SCORE other than the score the log claims by the contest's rules, a single-band entry
// with QSO lines on other bands, a single-mode entry with QSO lines in other modes.
#include "check/contest_check.h"
#include "check/contest_logs.h"
#include "scoring/contest_rules.h"

namespace vdx::check {

// Fills Warnings of every log in force, in the order of the warning kinds.
void WarnEntries(ContestLogs& logs, const CheckResult& result, const ContestRules& rules);

// Whether a QSO's mode is one that an entry of the category's mode may make: MIXED and an empty
// mode take any; SSB takes phone (SSB, AM); DIGI any mode but CW and phone.
bool ModeFitsCategory(std::string_view categoryMode, std::string_view mode);

}  // namespace vdx::check
