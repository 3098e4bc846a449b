#pragma once
// The stations of a simulated contest: made-up callsigns from cty.dat's prefixes (weighted
// towards the entities that are busy in contests) and from the domestic list's main prefixes,
// whose stations send their oblast code; each station's activity, categories and whether it
// sends a log.
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "random.h"

namespace vdx::logs {
class CtyDat;
}

namespace vdx::sim {

struct Station {
  std::string Call;
  std::string Oblast;  // the code a domestic station sends ("UR05"); empty: it sends serials
  int Activity = 0;    // QSOs it aims for
  bool SendsLog = false;
  bool Multi = false;   // CATEGORY-OPERATOR MULTI-OP
  int BandMask = 0x3F;  // bit per contest band it works
  int ModeMask = 3;     // bit per mode
  int ClockOffset = 0;  // minutes its log's clock is off (a date a day or a year off included)
  // Faults of its log's sent field: the oblast it says it sent where another was sent (empty:
  // the right one); the serial number of a QSO it deleted, its program numbering the later
  // lines one less than sent (0: none).
  std::string LoggedOblast;
  int RenumberedFrom = 0;
  bool Crlf = false;  // its log's line ends
  // How its log was sent: a checklog (CATEGORY-OPERATOR CHECKLOG), as ADIF; its power (HIGH, LOW,
  // QRP), assisted or not, transmitters (ONE, TWO) where the headers give them (empty: not given).
  bool Checklog = false;
  bool Adif = false;
  std::string Power, Assisted, Transmitter;
  int ReceivedAt = 0;  // minutes after the period's end that its log came in
};

// Prefixes to make callsigns from: one list per entity of cty.dat, and the domestic list's
// main prefixes with their oblast codes.
class CallMaker {
 public:
  // cty: the text of a cty.dat; dom: the text of a domestic list (lines MAINPREFIX=URnn name).
  // check, when given, is cty.dat parsed by the scorer's own reader: a made-up callsign is kept
  // only when it finds the entity the callsign was made for.
  CallMaker(std::string_view cty, std::string_view dom, const logs::CtyDat* check = nullptr);
  // A callsign of a station abroad, unused so far (recorded as used).
  std::string Foreign(Rng& rng);
  // A domestic callsign and its oblast code.
  std::string Domestic(Rng& rng, std::string& oblast);
  // An unused callsign one letter of the suffix away from call, in the same country (recorded
  // as used); empty when a few tries find none. For the similar callsigns of a pile-up.
  std::string Similar(Rng& rng, const std::string& call);
  // Records a callsign as taken (calls made elsewhere, busted calls).
  void Take(const std::string& call) { used_.insert(call); }
  bool Taken(const std::string& call) const { return used_.count(call) != 0; }
  size_t DomesticPrefixCount() const { return domestic_.size(); }
  // Every oblast code of the list.
  const std::vector<std::string>& Oblasts() const { return oblasts_; }

 private:
  struct Entity {
    std::string Prefix;  // primary
    std::vector<std::string> Aliases;
  };
  std::string Suffix(Rng& rng, int minLetters);
  std::vector<Entity> entities_;
  std::vector<double> weights_;
  std::vector<std::pair<std::string, std::string>> domestic_;  // main prefix, oblast
  std::vector<std::string> oblasts_;
  const logs::CtyDat* check_;
  std::unordered_set<std::string> used_;  // made-up calls and the file's exact callsigns
};

}  // namespace vdx::sim
