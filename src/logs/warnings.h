#pragma once
// The warnings the readers, the scorer and the tools give: what they are is a code, what they say
// is one table (warnings.cpp). A warning changes no figure. Of each code a run counts how many it
// met and keeps the first example; it says the count with the plural ("3 callsigns cty.dat does
// not know"), a count of one with the singular, and a statement about the whole log ("no own
// callsign in the log ...") once, with no count. The texts are what the programs print and what
// their JSON names as "kind": a text changed here is a change to their output.
#include <cstdint>
#include <string_view>

#include "base/text.h"

namespace vdx::logs {

enum class WarningCode : std::uint8_t {
  // The readers'.
  LastRecordWithoutEor,  // ADIF
  HeaderWithoutEoh,      // ADIF
  NotCabrilloTag,        // a Cabrillo line with no TAG:
  // The scorer's, one per QSO.
  NoContestBand,
  UnknownCall,
  NoCountry,
  UnknownOblast,
  // The own station's.
  UnknownOwnCall,
  NoOwnCallInLog,
  NoOwnStationInTable,
  NoOwnCallToKeep,  // import
  // A Cabrillo file written.
  NoSentExchange,
  LeftOutOfCabrillo,
  HeaderLacksTags,  // its text names the tags: "{}"
  OtherwiseInCabrillo,
};

struct WarningText {
  WarningCode Code;
  std::string_view Plural;    // of several, or the statement
  std::string_view Singular;  // of one
  bool Once;                  // a statement: said once, with no count
};

const WarningText& TextOf(WarningCode code);
// The plural (or statement) with its "{}" given as detail: what JSON calls the warning's kind.
Text KindText(WarningCode code, std::string_view detail = {});
// The singular likewise.
Text SingularText(WarningCode code, std::string_view detail = {});

}  // namespace vdx::logs
