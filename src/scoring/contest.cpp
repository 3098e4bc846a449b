#include "scoring/contest.h"

#include <array>

#include "scoring/log_row.h"
#include "scoring/oblast_code.h"
#include "scoring/points.h"

namespace vdx {

int TContest::Score(const QsoFields& f, bool count) {
  // With counting, the duplicate test and the registration are one look-up of the callsign.
  if (count ? !register_.AddIfAbsent(f.CallSign, f.Band, f.Mode) : IsDuplicate(f)) return -1;
  const int points = QsoPoints({f.OwnDxccPrefix, f.OwnContinent, f.DxccPrefix, f.Continent});
  if (!count) return points;
  const auto code = OblastCodeOfReport(f.ReportReceived);
  const bool newOblast = code && oblastKeys_.AddIfAbsent(f.Band, *code);
  const bool newDxcc = dxccKeys_.AddIfAbsent(f.Band, f.DxccPrefix);
  statistics_.AddQso(f.Band, points, newOblast, newDxcc);
  return points;
}

void TContest::Clear() {
  register_.Clear();
  statistics_.Clear();
  oblastKeys_.Clear();
  dxccKeys_.Clear();
}

void TContest::OpenLog(TLogQuery& query, std::string_view table) {
  query.Close();
  query.SetSelectAllOrderedBy(Text(table), "CallSign");
  query.Open();
}

void TContest::ScoreLog(TLogQuery& query, const OwnStation& own) {
  TLogRowReader reader;
  std::array<std::string_view, LogColumnCount> row{};
  while (query.Active() && !query.Eof()) {
    reader.Read(query, [&](LogColumn c, std::string_view text) { row[static_cast<size_t>(c)] = text; });
    auto at = [&](LogColumn c) { return row[static_cast<size_t>(c)]; };
    Score({at(LogColumn::CallSign), at(LogColumn::Band), at(LogColumn::Mode), at(LogColumn::ReportReceived),
           at(LogColumn::DxccPrefix), at(LogColumn::Continent), own.DxccPrefix, own.Continent},
          true);
    query.Next();
  }
}

}  // namespace vdx
