#pragma once
// What the check finds for one QSO line: every line gets exactly one status.
#include <array>
#include <cstdint>
#include <string_view>

namespace vdx::check {

enum class Status : std::uint8_t {
  Ok,           // the worked station's log holds it, and the exchange agrees
  Dupe,         // repeats an earlier QSO of the log (callsign, band, mode)
  BustedExch,   // matched, but the exchange received is not the one sent
  BustedCall,   // the station worked is one edit from the callsign logged
  Nil,          // the worked station's log does not hold it
  Unverified,   // the worked station sent no log: counts
  Unique,       // as unverified, and no other log worked that callsign: counts, flagged
  OutOfPeriod,  // outside the contest period after the log's clock offset
  // An X-QSO line, struck out by its log: set when read, never changed by the check; counts
  // nothing for its log, no line of the log claimed, but matched, so that its partner keeps the QSO.
  Struck,
};
inline constexpr int kStatusCount = 9;

inline constexpr std::array<std::string_view, kStatusCount> kStatusNames{
    "ok", "dupe", "busted_exch", "busted_call", "nil", "unverified", "unique", "out_of_period", "x_qso"};

inline std::string_view StatusName(Status s) { return kStatusNames[static_cast<int>(s)]; }
// True for the statuses whose QSOs the checked score counts.
inline bool Counts(Status s) { return s == Status::Ok || s == Status::Unverified || s == Status::Unique; }

}  // namespace vdx::check
