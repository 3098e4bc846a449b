#include "import_command.h"

#include <optional>
#include <string>
#include <utility>

#include "base/escape.h"
#include "failure.h"
#include "inputs.h"
#include "logs/callsign.h"
#include "logs/cty_file.h"
#include "score_output.h"
#include "score_run.h"
#include "sqlite_import.h"

namespace vdx::score {

namespace {

using logs::WarningCode;

struct ImportOptions {
  LogSource log;
  std::string out, cty;
  std::optional<std::string> ownCall;
  bool replace = false;
};

int Import(const ImportOptions& o, Streams& io) {
  // Every input the scorer refuses to write over (the default domestic list among them).
  RefuseOutputsOver({{"import", o.out}}, InputFiles(o.log, o.cty, {}, {}));
  const std::optional<logs::CtyDat> cty = LoadCountries(o.cty);
  const LoadedLog log = LoadLog(o.log, cty);
  if (!log.fromFile) throw Failure(o.log.file + ": already a SQLite log; import reads ADIF and Cabrillo logs");
  for (const logs::LogSkip& s : log.rows.Skipped)
    io.Say(o.log.file + " line " + std::to_string(s.Line) + ": skipped: " + s.Reason);
  // The own station goes with the table, so that the database scores as the file does.
  WarningTally warnings;
  std::optional<StoredStation> station;
  if (const Text call = o.ownCall ? logs::NormaliseCall(*o.ownCall) : log.rows.OwnCall; !call.empty()) {
    const logs::CtyCountry c = cty->Lookup(call);
    if (c.Entity == nullptr) warnings.Add(WarningCode::UnknownOwnCall, call);
    station = StoredStation{call, Text(c.DxccPrefix), Text(c.Continent)};
  } else {
    warnings.Add(WarningCode::NoOwnCallToKeep, o.log.file);
  }
  for (const Warning& w : warnings.Items()) io.Say(WarningLine(w));
  ImportRows(log.rows, station, o.out, o.log.table, o.replace, o.log.timeout);
  io.Written("table \"" + o.log.table + "\" of " + o.out);
  io.Out(OneLine(Counted(static_cast<long long>(log.rows.Rows.size()), "QSO", "QSOs") + " written to table \"" +
                 o.log.table + "\" of " + o.out + ", " +
                 Counted(static_cast<long long>(log.rows.Skipped.size()), "record", "records") + " skipped") +
         "\n");
  return ExitStatusOf(log.rows.Skipped.empty() ? ExitStatus::Done : ExitStatus::Skipped);
}

}  // namespace

ParsedRun ParseImport(std::span<const std::string> args) {
  ParsedRun parsed;
  ImportOptions o;
  support::OptionReader r(args, " for import");
  bool haveFile = false;
  while (r.Next()) {
    if (ReadRunOption(r, parsed.common) || ReadLogSourceOption(r, o.log)) {
      // read into the run's options or the log's source
    } else if (r.Is("--cty")) {
      o.cty = r.Value();
    } else if (r.Is("--replace")) {
      o.replace = true;
    } else if (r.Is("--own-call")) {
      o.ownCall = r.Value();
    } else if (r.IsOption()) {
      r.Unknown();
    } else if (haveFile && o.out.empty()) {
      o.out = r.Arg();
    } else if (haveFile) {
      throw Failure("import takes one log and one database", FailureKind::BadArguments);
    } else {
      o.log.file = r.Arg();
      haveFile = true;
    }
  }
  if (parsed.common.help) return parsed;
  if (!haveFile || o.out.empty()) throw Failure(kScorerUsage, FailureKind::BadArguments);
  if (o.ownCall) RefuseLongText(*o.ownCall);
  RefuseLongText(o.log.table);
  parsed.run = [o = std::move(o)](Streams& io) { return Import(o, io); };
  return parsed;
}

}  // namespace vdx::score
