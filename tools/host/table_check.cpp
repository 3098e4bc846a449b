// The host's own check of its log table before _Run: the plug-in's re-score reports a missing
// table or column in a modal message box, which waits for an operator that a script does not
// have. The table is read as the plug-in reads it (the same statement, the same lookup of names),
// and what is missing is named before the plug-in runs.
#include "host/log_columns.h"
#include "logdb/log_rows.h"
#include "logdb/logquery.h"
#include "output.h"
#include "session.h"

namespace vdx::host {

namespace {
const std::string kColumns =
    "a log table has the columns QSOReportRecived, DXCCPrefix, MainPrefix, CallSign, DigiBand, QSOMode, Continent, "
    "CQZone; --dismiss-dialogs runs the plug-in on it anyway";
}

void Session::CheckLogTable() {
  TLogQuery query(nullptr, "LogQuery");
  query.SetConnection(db_->Handle());
  query.SetWaitLimit(options_.waitSeconds);
  try {
    OpenLogTable(query, options_.table);
  } catch (const EDatabaseError& e) {
    throw Failure("table \"" + options_.table + "\" cannot be read (" + e.what() + "): " + kColumns);
  }
  std::string missing;
  for (const std::string_view column : LogColumnNames) {
    try {
      query.FieldIndex(column);
    } catch (const EDatabaseError&) {
      missing += (missing.empty() ? "" : ", ") + std::string(column);
    }
  }
  if (!missing.empty()) throw Failure("table \"" + options_.table + "\" has no column " + missing + ": " + kColumns);
}

}  // namespace vdx::host
