// The replay job: every row of a log table, in QSOId (or rowid) order, through _GetScore then
// _AddQSO, as a logger that re-enters its log does; one line with the counts.
#include "output.h"
#include "replay_tally.h"
#include "session.h"
#include "support/log_table.h"

namespace vdx::host {

void Session::Replay(const std::string& label, const std::string& table) {
  Connect();
  Plugin& p = Loaded();
  ReplayTally tally;
  try {
    vdx::odbc::Statement st(db_->Handle());
    const std::string select =
        "SELECT \"CallSign\", \"DigiBand\", \"QSOMode\", \"DXCCPrefix\", \"Continent\", \"QSOReportRecived\","
        " \"MainPrefix\", \"CQZone\" FROM " +
        vdx::support::Delimited(table) + " ORDER BY ";
    std::string error;
    if (!st.TryExec(select + "\"QSOId\"", error) && !st.TryExec(select + "rowid", error))
      throw vdx::EDatabaseError(error);
    while (st.Fetch()) {
      SetShortText(record_.CallSign, st.TextAt(1));
      SetShortText(record_.Band, st.TextAt(2));
      SetShortText(record_.Mode, st.TextAt(3));
      SetShortText(record_.DxccPrefix, st.TextAt(4));
      SetShortText(record_.Continent, st.TextAt(5));
      SetShortText(record_.ReportReceived, st.TextAt(6));
      SetShortText(record_.MainPrefix, st.TextAt(7));
      SetShortText(record_.CqZone, st.TextAt(8));
      tally.Log(p, record_);
    }
  } catch (const vdx::EDatabaseError& e) {
    throw Failure("ODBC: read " + table + ": " + e.what());
  }
  Say(label + ": " + tally.Counts("rows"));
}

}  // namespace vdx::host
