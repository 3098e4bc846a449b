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
    vdx::support::OdbcStatement st(db_->Handle());
    const std::string select =
        "SELECT \"CallSign\", \"DigiBand\", \"QSOMode\", \"DXCCPrefix\", \"Continent\", \"QSOReportRecived\","
        " \"MainPrefix\", \"CQZone\" FROM " +
        vdx::support::Delimited(table) + " ORDER BY ";
    std::string error;
    if (!st.TryExec(select + "\"QSOId\"", error) && !st.TryExec(select + "rowid", error))
      throw Failure("ODBC: read " + table + ": " + error);
    while (st.Fetch()) {
      SetShortText(record_.CallSign, st.Text(1));
      SetShortText(record_.Band, st.Text(2));
      SetShortText(record_.Mode, st.Text(3));
      SetShortText(record_.DxccPrefix, st.Text(4));
      SetShortText(record_.Continent, st.Text(5));
      SetShortText(record_.ReportReceived, st.Text(6));
      SetShortText(record_.MainPrefix, st.Text(7));
      SetShortText(record_.CqZone, st.Text(8));
      tally.Log(p, record_);
    }
  } catch (const vdx::support::OdbcError& e) {
    throw Failure(e.what());
  }
  Say(label + ": " + tally.Counts("rows"));
}

}  // namespace vdx::host
