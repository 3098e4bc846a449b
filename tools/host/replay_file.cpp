// The replay of a log file: every QSO of an ADIF or Cabrillo log, in the file's order, through
// _GetScore then _AddQSO, as a logger calls the plug-in while the operator logs; the worked
// station's country from cty.dat, the own station's from the log's own callsign; then the line
// of counts and the score line the statistics window shows.
#include <cstdio>

#include "logs/qso_row.h"
#include "logs/cty_file.h"
#include "logs/file_bytes.h"
#include "logs/log_format.h"
#include "logs/log_record.h"
#include "output.h"
#include "replay_tally.h"
#include "session.h"
#include "support/program_files.h"
#include "support/wine_paths.h"

namespace vdx::host {

namespace {

std::string ReadLogBytes(const std::string& path) {
  std::optional<std::string> bytes = vdx::logs::ReadFileBytes(vdx::support::ToWindowsPath(path));
  if (!bytes) throw Failure(path + ": cannot be opened");
  return std::move(*bytes);
}

vdx::logs::CtyDat LoadCty(const std::string& option) {
  try {
    return vdx::support::LoadCtyDat(option.empty() ? option : vdx::support::ToWindowsPath(option));
  } catch (const vdx::logs::CtyError& e) {
    throw Failure(e.what());
  }
}

}  // namespace

void Session::ReplayFile(const std::string& path) {
  using namespace vdx::logs;
  const std::string bytes = ReadLogBytes(path);
  std::optional<LogRead> read = ReadLog(bytes, DetectLogFormat(bytes));
  if (!read) throw Failure(path + ": not an ADIF or Cabrillo log");
  // The texts as the host's record holds them; a record it could not hold is skipped, as the
  // scorer and its import skip it.
  LogRead log = std::move(*read);
  KeepWhatTheHostHolds(log);
  const CtyDat cty = LoadCty(options_.cty);
  if (!log.OwnCall.empty()) {
    const CtyCountry own = cty.Lookup(log.OwnCall);
    if (!options_.ownPrefixGiven) SetShortText(record_.OwnDxccPrefix, own.DxccPrefix);
    if (!options_.ownContinentGiven) SetShortText(record_.OwnContinent, own.Continent);
  }
  if (window_ == nullptr) Run();
  Plugin& p = Loaded();
  ReplayTally tally;
  for (const FileQso& q : log.Qsos) {
    const CtyCountry c = cty.Lookup(q.CallSign);
    const std::string zone = c.CqZone > 0 ? std::to_string(c.CqZone) : std::string();
    const vdx::LogRow row = RowOfFileQso(q, c, zone);
    for (std::size_t k = 0; k < LogColumnCount; ++k) {
      const auto column = static_cast<LogColumn>(k);
      SetShortText(RecordSlot(record_, column), row[column]);
    }
    tally.Log(p, record_);
  }
  for (const LogSkip& s : log.Skipped) Complain(path + " line " + std::to_string(s.Line) + ": skipped: " + s.Reason);
  Say("replay " + path + ": " + tally.Counts("qsos") + " skipped=" + std::to_string(log.Skipped.size()));
  Show();
}

}  // namespace vdx::host
