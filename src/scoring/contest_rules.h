#pragma once
// The rules of one contest as one record, the way a contest logger keeps a contest: the home
// country, the points of a QSO, the two multipliers with their names and the key each takes from
// a QSO, the exchange a station sends and whose copy decides it, the score formula, and the names
// the statistics window and the results show. The contest core (TContest), the log readers'
// normalising of the received exchange, the scorer and the contest check take the record instead
// of knowing a rule, so a second contest is a second record, not a sweep through readers and
// writers. The plug-in's binary interface is one contest: it scores by VondrelDx() throughout.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "base/text.h"
#include "scoring/points.h"
#include "scoring/statistic.h"

namespace vdx {

// What a station sends after the report, and how two copies of it compare.
enum class SentExchange {
  DomesticCode,  // a home station's code (an oblast), the same in every QSO: what a clear
                 // majority of its partners copied decides it, also against its own log
  Serial,        // a number counted up QSO by QSO: the sender's log decides; compared without
                 // leading zeros
};

struct ContestRules {
  std::string_view Name;  // "Vondrel DX Contest"
  // The ids a Cabrillo log's CONTEST: tag names the contest by ("VONDREL-DX"), upper-case with
  // hyphens; a log of another id is warned about, not refused.
  std::span<const std::string_view> CabrilloNames;
  std::string_view HomePrefix;     // the DXCC prefix of the home stations: "UR"
  std::string_view HomeContinent;  // the own station's continent where its callsign tells none
  std::string_view DomesticName;   // the domestic multiplier as the window and results name it
  std::string_view DxccName;       // the DXCC multiplier's name

  // The points of one QSO (never 0) for the own and the worked station.
  int (*Points)(const ContestRules& rules, const StationPair& pair);
  // The domestic multiplier's code in a received exchange (the whole text, or one field of it),
  // or none: the multiplier's key on a band, beside the band's DXCC prefix key.
  std::optional<Text> (*DomesticCode)(std::string_view received);
  // The contest score of a log's totals.
  std::int64_t (*Score)(const Totals& totals);

  // True when a CONTEST: tag's value names this contest: one of CabrilloNames, ASCII case,
  // blanks and underscores ignored ("Vondrel DX" is VONDREL-DX).
  bool IsCabrilloName(std::string_view contest) const;
  // True when the DXCC prefix, trimmed and compared ignoring ASCII case, is the home prefix.
  bool IsHome(std::string_view dxccPrefix) const;
  // The exchange a station of this DXCC prefix sends.
  SentExchange ExchangeOf(std::string_view dxccPrefix) const {
    return IsHome(dxccPrefix) ? SentExchange::DomesticCode : SentExchange::Serial;
  }
};

// The Vondrel DX Contest: UR stations send their oblast, others a serial number; points 1, 2, 5
// or 10 by home country and continent; the UR oblasts and the DXCC prefixes count once per band;
// the score is the points times the sum of both multipliers.
const ContestRules& VondrelDx();

}  // namespace vdx
