#include "log_rows.h"

#include "logs/callsign.h"
#include "failure.h"
#include "platform/errors.h"
#include "platform/logquery.h"
#include "scoring/contest.h"
#include "scoring/log_row.h"

namespace vdx::score {

const char* const kTableLayout =
    "  QSOReportRecived  the received report and exchange, \"599 UR05\"\n"
    "  DXCCPrefix        the worked station's DXCC prefix, \"UR\"\n"
    "  MainPrefix        the callsign up to its last digit, \"UT0\"\n"
    "  CallSign          the worked callsign\n"
    "  DigiBand          the band in MHz: 1.8 3.5 7 14 21 28 (any other counts in Total only)\n"
    "  QSOMode           the mode: CW, SSB, ...\n"
    "  Continent         the worked station's continent, \"EU\"\n"
    "  CQZone            the worked station's CQ zone\n";

LogRows RowsFromFile(logs::LogRead read, const logs::CtyDat& cty, bool keepQsos) {
  LogRows out;
  out.Skipped = std::move(read.Skipped);
  out.Notes = std::move(read.Notes);
  out.OwnCall = std::move(read.OwnCall);
  out.Rows.reserve(read.Qsos.size());
  for (logs::LogQso& q : read.Qsos) {
    const logs::CtyCountry c = cty.Lookup(q.CallSign);
    LogRow& r = out.Rows.emplace_back();
    r.Line = q.Line;
    r.DxccPrefix = Text(c.DxccPrefix);
    r.Continent = Text(c.Continent);
    r.MainPrefix = logs::MainPrefix(q.CallSign);
    r.CqZone = c.CqZone > 0 ? std::to_string(c.CqZone) : Text();
    r.UnknownCall = c.Entity == nullptr && !c.NoCountry;
    if (keepQsos) {
      r.CallSign = q.CallSign;
      r.Band = q.Band;
      r.Mode = q.Mode;
      r.ReportReceived = q.ReportReceived;
    } else {
      r.CallSign = std::move(q.CallSign);
      r.Band = std::move(q.Band);
      r.Mode = std::move(q.Mode);
      r.ReportReceived = std::move(q.ReportReceived);
    }
  }
  if (keepQsos) out.Qsos = std::move(read.Qsos);
  return out;
}

LogRows RowsFromTable(void* connection, const Text& table, int waitSeconds) {
  TLogQuery query(nullptr, "LogQuery");
  query.SetConnection(connection);
  query.SetWaitLimit(waitSeconds);
  TContest::OpenLog(query, table);
  Text missing;
  for (const std::string_view column : LogColumnNames) {
    try {
      query.FieldIndex(column);
    } catch (const EDatabaseError&) {
      missing += (missing.empty() ? "" : ", ") + Text(column);
    }
  }
  if (!missing.empty())
    throw Failure("table \"" + table + "\" has no column " + missing + "; a log table has the columns " +
                  "QSOReportRecived, DXCCPrefix, MainPrefix, CallSign, DigiBand, QSOMode, Continent, CQZone "
                  "(vondrel-score --help tells what each holds)");
  LogRows out;
  out.LineWord = "row";
  TLogRowReader reader;
  int line = 0;
  while (query.Active() && !query.Eof()) {
    LogRow r;
    r.Line = ++line;
    reader.Read(query, [&](LogColumn c, std::string_view text) {
      switch (c) {
        case LogColumn::ReportReceived: r.ReportReceived = Text(text); break;
        case LogColumn::DxccPrefix: r.DxccPrefix = Text(text); break;
        case LogColumn::MainPrefix: r.MainPrefix = Text(text); break;
        case LogColumn::CallSign: r.CallSign = Text(text); break;
        case LogColumn::Band: r.Band = Text(text); break;
        case LogColumn::Mode: r.Mode = Text(text); break;
        case LogColumn::Continent: r.Continent = Text(text); break;
        case LogColumn::CqZone: r.CqZone = Text(text); break;
      }
    });
    out.Rows.push_back(std::move(r));
    query.Next();
  }
  query.Close();
  return out;
}

}  // namespace vdx::score
