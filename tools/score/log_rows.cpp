#include "log_rows.h"

#include <utility>

#include "logs/band_mode.h"
#include "logs/qso_row.h"
#include "failure.h"
#include "base/errors.h"
#include "logdb/logquery.h"
#include "logdb/log_rows.h"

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

LogRows RowsFromFile(logs::LogRead read, const logs::CtyDat& cty) {
  LogRows out;
  logs::KeepWhatTheHostHolds(read);
  out.Qsos = std::move(read.Qsos);
  out.Skipped = std::move(read.Skipped);
  out.Notes = std::move(read.Notes);
  out.OwnCall = std::move(read.OwnCall);
  out.Rows.reserve(out.Qsos.size());
  for (const logs::FileQso& q : out.Qsos) {
    const logs::CtyCountry c = cty.Lookup(q.CallSign);
    std::string_view zone;
    if (c.CqZone > 0) {
      auto z = out.ZoneTexts.find(c.CqZone);
      if (z == out.ZoneTexts.end()) z = out.ZoneTexts.emplace(c.CqZone, std::to_string(c.CqZone)).first;
      zone = z->second;
    }
    SourcedRow& r = out.Rows.emplace_back();
    static_cast<vdx::LogRow&>(r) = logs::RowOfFileQso(q, c, zone);
    r.Line = q.Line;
    r.UnknownCall = c.Entity == nullptr && !c.NoCountry;
  }
  return out;
}

LogRows RowsFromTable(void* connection, const Text& table, int waitSeconds, bool connectionBounds,
                      std::atomic<long long>* progress) {
  TLogQuery query(nullptr, "LogQuery");
  query.SetConnection(connection);
  query.SetWaitLimit(waitSeconds);
  query.SetConnectionBoundsLockWait(connectionBounds);
  OpenLogTable(query, table);
  if (progress != nullptr) ++*progress;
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
  // The columns a Cabrillo file needs, where import wrote them.
  std::array<int, kRecordColumns.size()> record{};
  bool records = true;
  for (size_t c = 0; c < kRecordColumns.size() && records; ++c) {
    try {
      record[c] = query.FieldIndex(kRecordColumns[c]);
    } catch (const EDatabaseError&) {
      records = false;
    }
  }
  SourcedRow r;
  ReadLogRows(
      query, [&](LogColumn c, std::string_view text) { r[c] = out.Cells.emplace_back(text); },
      [&] {
        r.Line = static_cast<int>(out.Rows.size()) + 1;
        out.Rows.push_back(r);
        if (progress != nullptr) ++*progress;
        if (!records) return;
        logs::FileQso& q = out.Qsos.emplace_back();
        q.Line = r.Line;
        q.CallSign = Text(r[LogColumn::CallSign]);
        q.Band = Text(r[LogColumn::Band]);
        q.Mode = Text(r[LogColumn::Mode]);
        q.ReportReceived = Text(r[LogColumn::ReportReceived]);
        q.Date = Text(query.FieldView(record[0]));
        q.Time = Text(query.FieldView(record[1]));
        q.FrequencyHz = logs::DecimalToHz(query.FieldView(record[2]), 1000).value_or(0);
        q.RstSent = Text(query.FieldView(record[3]));
        q.ExchangeSent = Text(query.FieldView(record[4]));
        q.RstReceived = Text(query.FieldView(record[5]));
        q.ExchangeReceived = Text(query.FieldView(record[6]));
      });
  query.Close();
  return out;
}

}  // namespace vdx::score
