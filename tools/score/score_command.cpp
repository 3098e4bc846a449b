#include "score_command.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/file_output.h"
#include "base/text.h"
#include "cabrillo_export.h"
#include "database_log.h"
#include "failure.h"
#include "inputs.h"
#include "logs/callsign.h"
#include "logs/cty_file.h"
#include "log_rows.h"
#include "score_output.h"
#include "score_run.h"
#include "scoring/contest_rules.h"
#include "vondrel_version.h"

namespace vdx::score {

namespace {

using logs::WarningCode;

constexpr const char* kHelp =
    "vondrel-score scores a Vondrel DX Contest log as the plug-in's statistics window does.\n"
    "\n"
    "usage: vondrel-score LOG [options]\n"
    "       vondrel-score --odbc CONNECTION [options]\n"
    "       vondrel-score import LOG OUT.db [--table NAME] [--replace] [--own-call CALL] [--format F]\n"
    "                            [--cty FILE] [--timeout SECONDS]\n"
    "       vondrel-score check LOG|FOLDER... --out DIR [options]   (vondrel-score check --help)\n"
    "       vondrel-score --help | --version\n"
    "\n"
    "LOG is an ADIF 3.1 file (.adi), a Cabrillo 3.0 log or a SQLite database, told by its content.\n"
    "QSOs are scored in the order of the file; a callsign's DXCC prefix, continent and CQ zone\n"
    "come from cty.dat. The output is the statistics grid, the score line and a summary line:\n"
    "records read, duplicates, QSOs on bands outside the grid (they count in Total), skipped.\n"
    "\n"
    "options:\n"
    "  --format adif|cabrillo|sqlite  read LOG as this format, whatever it looks like\n"
    "  --table NAME          the log table of a SQLite log (default Log)\n"
    "  --timeout SECONDS     how long to wait for a lock another program holds on a database log,\n"
    "                        or for a database server that does not answer, before giving up\n"
    "                        (default 5; 0: no limit); a query the server is at work on is never\n"
    "                        cut short, nor is one whose server process is stopped (SIGSTOP, a\n"
    "                        debugger) while the server answers: the server shows it at work\n"
    "  --own-call CALL       the own station (default: STATION_CALLSIGN or OPERATOR of the first\n"
    "                        ADIF record, CALLSIGN: of a Cabrillo log)\n"
    "  --own-prefix PFX      the own station's DXCC prefix (default: from the own callsign, else UR)\n"
    "  --own-continent CC    the own station's continent (default: from the own callsign, else EU)\n"
    "  --cty FILE            the cty.dat country file (default: cty.dat beside this program,\n"
    "                        else the system's; --version names the one found)\n"
    "  --dom FILE            the domestic multiplier list that oblast codes are checked against\n"
    "                        (default: Plugins/Vondrel.DOM beside this program, when there)\n"
    "  --qsos FILE.csv|-     one CSV row per QSO: line, callsign, band, mode, DXCC prefix, continent,\n"
    "                        oblast, points or dupe, new oblast, new DXCC; with '-' on stdout, and\n"
    "                        the grid then goes to stderr\n"
    "  --cabrillo OUT.log|-  write the log as Cabrillo 3.0 (with '-' on stdout, the grid then on\n"
    "                        stderr); CLAIMED-SCORE is the score of the QSO lines written, and a\n"
    "                        QSO that Cabrillo cannot keep apart from another is named\n"
    "  --header FILE         Cabrillo header lines for it (CATEGORY-..., NAME:, EMAIL:, SOAPBOX: ...);\n"
    "                        CATEGORY-BAND and -MODE are taken from the QSOs where it has none\n"
    "  --sent-exchange TEXT  the sent exchange of QSOs the log has none for: a '#' word is a serial\n"
    "                        number (001, 002 ...), any other text is sent as it is (UR07)\n"
    "  --json                the grid, score and counts as one JSON object\n"
    "  --strict              exit with status 2 on any warning\n"
    "  --codepage N          the Windows code page the log's texts are in (default 1252; 1251 for\n"
    "                        Cyrillic), which decides the texts that count as equal ignoring case:\n"
    "                        the plug-in's rule under a Windows user locale of that code page\n"
    "\n"
    "import writes the QSOs of an ADIF or Cabrillo log as a SQLite table in the host's layout,\n"
    "which the plug-in re-scores to the same figures. A table of that name already there is an\n"
    "error; --replace writes it anew. --timeout bounds the wait for a lock another program holds on\n"
    "OUT.db as it does for scoring. The own station (the log's, or --own-call) is kept in the\n"
    "table VondrelStation beside it, which vondrel-score reads and the plug-in does not; and each\n"
    "QSO's date, time, frequency and sent and received exchange in further columns, so that the\n"
    "database writes a whole Cabrillo file.\n"
    "\n"
    "A SQLite log table has these columns (others are ignored):\n";

constexpr const char* kExitHelp =
    "\n"
    "exit status: 0 scored (import: written); 2 scored or written, but records were skipped (or,\n"
    "with --strict, warnings were given); 1 nothing scored or written (a bad option, a file that is\n"
    "none of the formats, a log in which no QSO could be read, a database error, an output that is\n"
    "an input), or output that could not be written, --cabrillo - and --qsos - included; 3 the\n"
    "files were written in full (import's table, --cabrillo FILE, --qsos FILE), but what goes to\n"
    "stdout (the grid, import's line) could not be written: a retry is not needed.\n";

struct ScoreOptions {
  LogSource log;
  std::string cty, dom, qsos, cabrillo, header;
  std::optional<std::string> ownCall, ownPrefix, ownContinent, sentExchange;
  bool json = false, strict = false;
};

// The country file is needed where a callsign's country is to be looked up: a log file's QSOs, an
// own callsign given, a Cabrillo file (scored as written); a database log holds its countries.
bool NeedsCty(const ScoreOptions& o) {
  if (o.ownCall || !o.cabrillo.empty()) return true;
  if (!o.log.odbc.empty()) return false;
  return !IsSqliteLog(o.log);
}

// The outputs by the option that names them; stdout ('-') is none.
NamedFiles Outputs(const ScoreOptions& o) {
  return {{"--cabrillo", o.cabrillo == "-" ? Text() : o.cabrillo}, {"--qsos", o.qsos == "-" ? Text() : o.qsos}};
}

// Refuses an output that is one of the files read (the log, the country file, the domestic list,
// the Cabrillo header, each file the connection string may name as its database), and the two
// outputs in one file.
void RefuseOutputsOverInputs(const ScoreOptions& o) {
  if (!o.cabrillo.empty() && o.cabrillo != "-" && !o.qsos.empty() && o.qsos != "-" && OneOutputFile(o.cabrillo, o.qsos))
    throw Failure("--qsos " + o.qsos + ": the same file as --cabrillo " + o.cabrillo +
                  "; each output needs a file of its own");
  RefuseOutputsOver(Outputs(o), InputFiles(o.log, o.cty, o.dom, o.header));
}

void WriteFile(const std::string& path, const std::string& text) {
  try {
    WriteFileWhole(path, text);
  } catch (const EFileError& e) {
    throw Failure(e.what());
  }
}

int Score(const ScoreOptions& o, Streams& io) {
  RefuseOutputsOverInputs(o);
  std::optional<logs::CtyDat> cty;
  if (NeedsCty(o)) cty = LoadCountries(o.cty);
  const auto oblastCodes = LoadOblastCodes(o.dom);
  const LoadedLog log = LoadLog(o.log, cty);
  // The file the database had open, whatever named it (a DSN's entry, a link): never an output.
  if (!o.log.odbc.empty() && !log.databaseFile.empty())
    RefuseOutputsOver(Outputs(o), {{"the database of --odbc", log.databaseFile}});
  WarningTally warnings;
  for (const logs::LogNote& n : log.rows.Notes) warnings.Add(n.Code, n.Example);

  // The own station: its callsign's country, unless given; a database log's as import kept it;
  // the home station when nothing tells, with a warning.
  Text ownCall = o.ownCall ? logs::NormaliseCall(*o.ownCall) : log.rows.OwnCall;
  OwnStationTexts own{Text(VondrelDx().HomePrefix), Text(VondrelDx().HomeContinent)};
  const bool ownGiven = o.ownPrefix && o.ownContinent;
  if (!o.ownCall && log.station) {
    ownCall = log.station->CallSign;
    own = {log.station->DxccPrefix, log.station->Continent};
  } else if (!ownCall.empty() && !ownGiven) {
    own = OwnStationOfCall(ownCall, *cty, warnings);
  } else if (ownCall.empty() && !ownGiven && log.fromFile) {
    warnings.Add(WarningCode::NoOwnCallInLog, o.log.file);
  } else if (ownCall.empty() && !ownGiven) {
    warnings.Add(WarningCode::NoOwnStationInTable, "table " + o.log.table);
  }
  if (o.ownPrefix) own.DxccPrefix = *o.ownPrefix;
  if (o.ownContinent) own.Continent = *o.ownContinent;

  const ScoreRun run = ScoreRows(log.rows, own, oblastCodes, warnings);
  const Result r = MakeResult(run, log.rows);
  std::optional<CabrilloExport> cabrillo;
  if (!o.cabrillo.empty()) {
    CabrilloOptions co;
    co.OwnCall = ownCall;
    if (!o.header.empty()) {
      CheckLogFile(o.header);
      co.HeaderText = ReadBytes(o.header);
      co.HeaderName = o.header;
    }
    if (o.sentExchange) co.SentExchange = *o.sentExchange;
    co.CreatedBy = std::string("vondrel-score ") + VDX_VERSION;
    co.InTimeOrder = !log.fromFile;
    cabrillo = ExportCabrillo(log.rows, own, *cty, co, warnings);
  }

  for (const logs::LogSkip& s : log.rows.Skipped)
    io.Say(o.log.file + " line " + std::to_string(s.Line) + ": skipped: " + s.Reason);
  for (const Warning& w : warnings.Items()) io.Say(WarningLine(w));
  if (cabrillo) {
    for (const std::string& q : cabrillo->LeftOut) io.Say("not in the Cabrillo file: " + q);
    for (const std::string& q : cabrillo->Differences) io.Say("otherwise in the Cabrillo file: " + q);
  }

  // The files first: a run that fails on one has printed nothing on stdout.
  Text written;
  if (!o.qsos.empty() && o.qsos != "-") {
    WriteFile(o.qsos, QsoReportCsv(log.rows, run));
    written = o.qsos;
  }
  if (cabrillo && o.cabrillo != "-") {
    WriteFile(o.cabrillo, cabrillo->Text);
    written += (written.empty() ? "" : " and ") + o.cabrillo;
  }
  // Where stdout is to carry an output of its own (--cabrillo -, --qsos -), losing it fails the
  // run; where it carries only the report, the files stand.
  if (o.qsos != "-" && o.cabrillo != "-") io.Written(written);
  bool gridOnStderr = false;
  if (o.qsos == "-") {
    io.Out(QsoReportCsv(log.rows, run));
    gridOnStderr = true;
  }
  if (o.cabrillo == "-") {
    io.Out(cabrillo->Text);
    gridOnStderr = true;
  }
  const std::string grid = o.json ? JsonText(r, warnings.Items()) : GridText(r);
  if (gridOnStderr) io.ErrText(grid);
  else io.Out(grid);
  const bool flagged = !log.rows.Skipped.empty() || (o.strict && !warnings.Items().empty());
  return ExitStatusOf(flagged ? ExitStatus::Skipped : ExitStatus::Done);
}

}  // namespace

std::string ScoreHelp() { return std::string(kHelp) + kTableLayout + kExitHelp; }

ParsedRun ParseScore(std::span<const std::string> args) {
  ParsedRun parsed;
  ScoreOptions o;
  support::OptionReader r(args);
  bool haveFile = false;
  while (r.Next()) {
    if (ReadRunOption(r, parsed.common) || ReadLogSourceOption(r, o.log)) {
      // read into the run's options or the log's source
    } else if (r.Is("--json")) {
      o.json = true;
    } else if (r.Is("--strict")) {
      o.strict = true;
    } else if (r.Is("--cty")) {
      o.cty = r.Value();
    } else if (r.Is("--own-call")) {
      o.ownCall = r.Value();
    } else if (r.Is("--own-prefix")) {
      o.ownPrefix = r.Value();
    } else if (r.Is("--own-continent")) {
      o.ownContinent = r.Value();
    } else if (r.Is("--dom")) {
      o.dom = r.Value();
    } else if (r.Is("--qsos")) {
      o.qsos = r.Value();
    } else if (r.Is("--cabrillo")) {
      o.cabrillo = r.Value();
    } else if (r.Is("--header")) {
      o.header = r.Value();
    } else if (r.Is("--sent-exchange")) {
      o.sentExchange = r.Value();
      if (TrimControl(*o.sentExchange).empty())
        throw Failure("--sent-exchange needs a text: '#' for a serial number, or the exchange",
                      FailureKind::BadArguments);
    } else if (r.Is("--odbc")) {
      o.log.odbc = r.Value();
      if (o.log.odbc.empty())
        throw Failure("--odbc needs a connection string, such as \"DSN=contest\"; an empty text names no database",
                      FailureKind::BadArguments);
    } else if (r.IsOption()) {
      r.Unknown();
    } else if (haveFile) {
      throw Failure("more than one log file given", FailureKind::BadArguments);
    } else {
      o.log.file = r.Arg();
      haveFile = true;
    }
  }
  if (parsed.common.help) return parsed;
  // One log: a file or a connection string. (An empty --odbc was refused above.)
  if (haveFile == !o.log.odbc.empty()) throw Failure(kScorerUsage, FailureKind::BadArguments);
  if (o.cabrillo.empty() && (!o.header.empty() || o.sentExchange))
    throw Failure(std::string(o.header.empty() ? "--sent-exchange" : "--header") + " goes with --cabrillo",
                  FailureKind::BadArguments);
  if (o.cabrillo == "-" && o.qsos == "-")
    throw Failure("only one of --cabrillo and --qsos can go to stdout ('-')", FailureKind::BadArguments);
  for (const std::optional<std::string>* s : {&o.ownPrefix, &o.ownContinent, &o.ownCall, &o.sentExchange})
    if (*s) RefuseLongText(**s);
  RefuseLongText(o.log.table);
  parsed.run = [o = std::move(o)](Streams& io) { return Score(o, io); };
  return parsed;
}

}  // namespace vdx::score
