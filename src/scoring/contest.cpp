#include "scoring/contest.h"

namespace vdx {

QsoFields FieldsOfLogRow(const LogRow& r, const OwnStation& own) {
  using enum LogColumn;
  return {r[CallSign], r[Band], r[Mode], r[ReportReceived], r[DxccPrefix], r[Continent], own.DxccPrefix, own.Continent};
}

int TContest::ScoreQso(const QsoFields& f, bool count) {
  // With counting, the duplicate test and the registration are one look-up of the callsign.
  if (count ? !register_.AddIfAbsent(f.CallSign, f.Band, f.Mode) : IsDuplicate(f)) return -1;
  const int points = rules_->Points(*rules_, {f.OwnDxccPrefix, f.OwnContinent, f.DxccPrefix, f.Continent});
  if (!count) return points;
  const auto code = rules_->DomesticCode(f.ReportReceived);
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

}  // namespace vdx
