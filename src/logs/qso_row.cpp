/*
 * Fills a log table row from a file record and its country; the main prefix is worked out here
 * from the callsign, and columns not named keep a new LogRow's values.
 */
#include "logs/qso_row.h"

#include "logs/callsign.h"

namespace vdx::logs {

LogRow RowOfFileQso(const FileQso& q, const CtyCountry& country, std::string_view zoneText) {
  LogRow r;
  r[LogColumn::CallSign] = q.CallSign;
  r[LogColumn::Band] = q.Band;
  r[LogColumn::Mode] = q.Mode;
  r[LogColumn::ReportReceived] = q.ReportReceived;
  r[LogColumn::DxccPrefix] = country.DxccPrefix;
  r[LogColumn::Continent] = country.Continent;
  r[LogColumn::MainPrefix] = MainPrefix(q.CallSign);
  r[LogColumn::CqZone] = zoneText;
  return r;
}

}  // namespace vdx::logs
