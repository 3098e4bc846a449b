#include "robot/publish.h"

#include "check/contest_check.h"
#include "check/contest_logs.h"
#include "check/ranking.h"
#include "check/results.h"
#include "logs/log_format.h"

namespace vdx::robot {

Published PublishResults(const std::vector<Submission>& entries, const logs::CtyDat& cty, const PublishOptions& options,
                         const std::filesystem::path& folder) {
  check::ContestLogs logs;
  // Oldest first, so that the check's order of logs is the order of arrival.
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    const Submission& s = *it;
    const std::string& text = s.LogText();
    std::optional<logs::LogRead> read = logs::ReadLog(text, logs::DetectLogFormat(text));
    if (!read) continue;
    // Cut and skipped as the scorer, the check and the host do, so that the log claims what they score.
    logs::KeepWhatTheHostHolds(*read);
    const Text category = s.Mark == "disqualified"             ? Text("DISQUALIFIED")
                          : s.Checklog || s.Mark == "checklog" ? Text("CHECKLOG")
                                                               : s.Category;
    logs.Add(s.Call, s.Call, category, *read);
  }
  check::CheckOptions o;
  o.PeriodStart = options.PeriodStart;
  o.PeriodEnd = options.PeriodEnd;
  check::CheckResult result = check::CheckContest(logs, cty, o);
  check::WriteResults(folder, logs, result, check::RankLogs(logs, result));
  Published out;
  out.Logs = result.LogCount;
  out.Lines = result.Lines;
  const check::LogReports reports(logs, result);
  for (std::uint32_t i = 0; i < logs.Logs.size(); ++i)
    if (!logs.Logs[i].Superseded) out.Reports.push_back({logs.Logs[i].Call, reports.Report(i)});
  return out;
}

}  // namespace vdx::robot
