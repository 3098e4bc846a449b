#pragma once
// The log as the Cabrillo file that goes to the contest: its header (the operator's header file,
// the categories the QSOs tell, a soapbox line for what was left out) and the QSO lines that can
// be written, with the claimed score of exactly those lines.
//
// The claimed score is found by reading the written text back and scoring it: Cabrillo keeps
// less than a log (one DG for FT8 and FT4, PH for SSB and AM), so a QSO may be a duplicate, or a
// multiplier may move, in the file only. Each QSO that scores otherwise there is named.
#include <optional>
#include <string>
#include <vector>

#include "log_rows.h"
#include "logs/cty_dat.h"
#include "score_run.h"

namespace vdx::score {

struct CabrilloOptions {
  Text OwnCall;                           // empty: the header file's CALLSIGN:
  std::optional<std::string> HeaderText;  // the header file's bytes
  std::string HeaderName;                 // its path, for messages
  std::optional<Text> SentExchange;       // fills a missing sent exchange; '#' a serial number
  Text CreatedBy;
  bool InTimeOrder = false;  // the QSO lines by date and time (a table's rows come by callsign)
};

struct CabrilloExport {
  std::string Text;
  long long ClaimedScore = 0;
  std::vector<std::string> LeftOut;      // "line 4: UT1AA (no date)", one per QSO not written
  std::vector<std::string> Differences;  // one per QSO that scores otherwise as written
};

// Raises Failure for a header file that is no Cabrillo header, or when no own callsign is known.
CabrilloExport ExportCabrillo(const LogRows& rows, const OwnStationTexts& own, const logs::CtyDat& cty,
                              const CabrilloOptions& options, WarningTally& warnings);

}  // namespace vdx::score
