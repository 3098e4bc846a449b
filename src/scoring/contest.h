#pragma once
// TContest: the contest core. Everything that turns QSOs into the statistics, without a window:
// the worked-QSO register with its duplicate test, the per-band statistics, and the two
// multiplier key lists (band and oblast, band and DXCC prefix, each counted once per band).
// The statistics window owns one and feeds it from its module copy; the command-line scorer feeds
// it log rows. It reads no database and no file: what it scores comes in as texts.
//
// Costs, for a register of n QSOs over b bands:
//   ScoreQso   O(1) expected for the duplicate test and the register's insert (a hash of the
//              callsign, whatever the order of the QSOs), O(1) to find the band's statistic (by a hash: a host writing
//              frequencies gives a band text per QSO), O(1) per key list lookup
//   Clear      O(n)
//   Total      O(1)
#include <string_view>

#include "host/log_columns.h"
#include "scoring/contest_rules.h"
#include "scoring/multiplier_keys.h"
#include "scoring/qso_register.h"
#include "scoring/statistic.h"

namespace vdx {

// The texts one evaluation reads: the QSO's and the own station's.
struct QsoFields {
  std::string_view CallSign;
  std::string_view Band;
  std::string_view Mode;
  std::string_view ReportReceived;
  std::string_view DxccPrefix;
  std::string_view Continent;
  std::string_view OwnDxccPrefix;
  std::string_view OwnContinent;
};

// The own station, for scoring log rows (the log holds only the other side).
struct OwnStation {
  std::string_view DxccPrefix;
  std::string_view Continent;
};

// A row of the host's log table, worked from the own station.
QsoFields FieldsOfLogRow(const LogRow& row, const OwnStation& own);

class TContest {
 public:
  // The contest whose rules score the QSOs; the record must outlive the core.
  explicit TContest(const ContestRules& rules = VondrelDx()) : rules_(&rules) {}
  const ContestRules& Rules() const { return *rules_; }

  // -1 for a duplicate (same callsign, band and mode already registered), otherwise the QSO's
  // points (1, 2, 5 or 10). With count, a QSO that is no duplicate is registered: its band's
  // statistic gains the QSO and its points, and an oblast (from the report) or DXCC prefix not
  // yet worked on that band adds its key and one to the band's count.
  int ScoreQso(const QsoFields& fields, bool count);
  // True when the register holds an entry with the same callsign, band and mode (ordinally).
  bool IsDuplicate(const QsoFields& fields) const {
    return register_.Contains(fields.CallSign, fields.Band, fields.Mode);
  }
  // Forgets every QSO, statistic and key.
  void Clear();
  const Totals& Total() const { return statistics_.Total(); }

  const TQsoRegister& Register() const { return register_; }
  const TStatistics& Statistics() const { return statistics_; }
  const TMultiplierKeys& OblastKeys() const { return oblastKeys_; }
  const TMultiplierKeys& DxccKeys() const { return dxccKeys_; }

 private:
  const ContestRules* rules_;  // never null
  TQsoRegister register_;
  TStatistics statistics_;
  TMultiplierKeys oblastKeys_;
  TMultiplierKeys dxccKeys_;
};

}  // namespace vdx
