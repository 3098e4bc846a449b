#pragma once
// A log file's record as a row of the host's log table, as a logger would have stored it: the
// record's own texts, the worked station's country from cty.dat, the main prefix of its callsign.
// The scorer reads file records as such rows and vondrel-host replays them into its record.
#include <string_view>

#include "host/log_columns.h"
#include "logs/cty_dat.h"
#include "logs/log_record.h"

namespace vdx::logs {

// The row views the record, the country's texts and zoneText (the CQ zone as a text, empty for
// none), which must outlive it.
LogRow RowOfFileQso(const FileQso& q, const CtyCountry& country, std::string_view zoneText);

}  // namespace vdx::logs
