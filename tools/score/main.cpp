// vondrel-score: scores a Vondrel DX Contest log with the plug-in's contest core and prints what
// the statistics window shows (its grid and score line), then a summary line.
//
//   vondrel-score LOG [options]                   LOG: ADIF, Cabrillo or SQLite, told by content
//   vondrel-score --odbc "CONNECTION STRING" [options]
//   vondrel-score import LOG OUT.db [--table NAME] [--replace] [--own-call CALL] [--format F] [--cty FILE]
//                        [--timeout SECONDS]
//   vondrel-score check LOG|FOLDER... --out DIR [options]   (check_command.h)
//   vondrel-score --help | --version
//
// Exit status 0 when the whole log was scored; 2 when it was scored but records were skipped
// (or, with --strict, warnings were given); 1, with one line on stderr, when nothing was scored;
// 3 when the output files were written in full and only stdout's report was lost.
#include "scorer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "check_command.h"
#include "database_log.h"
#include "domfile/dom_list.h"
#include "cabrillo_export.h"
#include "log_rows.h"
#include "one_line.h"
#include "logs/cabrillo_writer.h"
#include "logs/callsign.h"
#include "logs/cty_file.h"
#include "logs/file_bytes.h"
#include "logs/log_format.h"
#include "failure.h"
#include "base/errors.h"
#include "base/file_output.h"
#include "base/text.h"
#include "base/stringlist.h"
#include "score_output.h"
#include "score_run.h"
#include "sqlite_connect.h"
#include "own_station.h"
#include "sqlite_import.h"
#include "logdb/logquery.h"
#include "logdb/odbc.h"
#include "support/program_files.h"
#include "vondrel_version.h"

namespace vdx::score {
namespace {

constexpr const char* kUsage =
    "usage: vondrel-score LOG [options] | --odbc CONNECTION [options] | import LOG OUT.db [--table NAME]"
    " | --help | --version";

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

struct Options {
  std::string file, odbc, table = "Log", format, cty, dom, qsos, cabrillo, importOut, header;
  std::optional<std::string> ownCall, ownPrefix, ownContinent, sentExchange;
  bool json = false, strict = false, import = false, help = false, replace = false;
  int timeout = TLogQuery::kDefaultWaitSeconds;
};

Options ParseArgs(const std::vector<std::string>& argv) {
  Options o;
  bool haveFile = false, haveOdbc = false;
  const int argc = static_cast<int>(argv.size());
  int first = 0;
  if (argc > 0 && argv[0] == "import") {
    o.import = true;
    first = 1;
  }
  for (int i = first; i < argc; ++i) {
    const std::string_view a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw Failure("option " + std::string(a) + " needs a value");
      return argv[++i];
    };
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--json" && !o.import) {
      o.json = true;
    } else if (a == "--strict" && !o.import) {
      o.strict = true;
    } else if (a == "--table") {
      o.table = value();
    } else if (a == "--format") {
      o.format = value();
      if (logs::LogFormatByName(o.format) == logs::LogFormat::Unknown)
        throw Failure("--format takes adif, cabrillo or sqlite, not " + o.format);
    } else if (a == "--cty") {
      o.cty = value();
    } else if (a == "--replace" && o.import) {
      o.replace = true;
    } else if (a == "--own-call") {
      o.ownCall = value();
    } else if (a == "--own-prefix" && !o.import) {
      o.ownPrefix = value();
    } else if (a == "--own-continent" && !o.import) {
      o.ownContinent = value();
    } else if (a == "--dom" && !o.import) {
      o.dom = value();
    } else if (a == "--qsos" && !o.import) {
      o.qsos = value();
    } else if (a == "--cabrillo" && !o.import) {
      o.cabrillo = value();
    } else if (a == "--header" && !o.import) {
      o.header = value();
    } else if (a == "--sent-exchange" && !o.import) {
      o.sentExchange = value();
      if (TrimControl(*o.sentExchange).empty())
        throw Failure("--sent-exchange needs a text: '#' for a serial number, or the exchange");
    } else if (a == "--timeout") {
      const std::string v = value();
      if (v.empty() || v.size() > 6 || v.find_first_not_of("0123456789") != std::string::npos)
        throw Failure("--timeout takes a whole number of seconds, not " + v);
      o.timeout = std::stoi(v);
    } else if (a == "--codepage") {
      const std::string v = value();
      Text why;
      if (v.empty() || v.size() > 5 || v.find_first_not_of("0123456789") != std::string::npos)
        throw Failure("--codepage takes a Windows code page number, not " + v);
      if (!SelectCodePage(static_cast<unsigned>(std::stoul(v)), why)) throw Failure("--codepage: " + why);
    } else if (a == "--odbc" && !o.import) {
      o.odbc = value();
      if (o.odbc.empty())
        throw Failure("--odbc needs a connection string, such as \"DSN=contest\"; an empty text names no database");
      haveOdbc = true;
    } else if (a.size() > 1 && a[0] == '-') {
      throw Failure("unknown option " + std::string(a) + (o.import ? " for import" : ""));
    } else if (o.import && haveFile && o.importOut.empty()) {
      o.importOut = a;
    } else if (haveFile) {
      throw Failure(o.import ? "import takes one log and one database" : "more than one log file given");
    } else {
      o.file = a;
      haveFile = true;
    }
  }
  if (o.help) return o;
  if (o.import ? (!haveFile || o.importOut.empty()) : haveFile == haveOdbc) throw Failure(kUsage);
  if (o.cabrillo.empty() && (!o.header.empty() || o.sentExchange))
    throw Failure(std::string(o.header.empty() ? "--sent-exchange" : "--header") + " goes with --cabrillo");
  if (o.cabrillo == "-" && o.qsos == "-") throw Failure("only one of --cabrillo and --qsos can go to stdout ('-')");
  for (const std::optional<std::string>* s : {&o.ownPrefix, &o.ownContinent, &o.ownCall, &o.sentExchange})
    if (*s && (*s)->size() > 255) throw Failure("'" + (*s)->substr(0, 20) + "...' is longer than 255 characters");
  if (o.table.size() > 255) throw Failure("'" + o.table.substr(0, 20) + "...' is longer than 255 characters");
  return o;
}

void CheckLogFile(const std::string& path) {
  std::error_code ec;
  const auto status = std::filesystem::status(logs::Utf8Path(path), ec);
  if (!std::filesystem::exists(status)) throw Failure(path + ": no such file");
  if (!std::filesystem::is_regular_file(status)) throw Failure(path + ": not a regular file");
}

std::string ReadBytes(const std::string& path) {
  std::string why;
  std::optional<std::string> bytes = logs::ReadFileBytes(path, &why);
  if (!bytes) throw Failure(path + ": " + why);
  return std::move(*bytes);
}

const char* const kNoFormat =
    "none of the formats read: an ADIF 3.1 file (.adi), a Cabrillo 3.0 log, a SQLite database";

logs::LogFormat FormatOf(const Options& o, std::string_view bytes) {
  if (!o.format.empty()) return logs::LogFormatByName(o.format);
  const logs::LogFormat f = logs::DetectLogFormat(bytes);
  if (f == logs::LogFormat::Unknown) throw Failure(o.file + ": " + kNoFormat);
  return f;
}

// The country file given, else the first of the usual places that holds one; empty for none.
Text CtyPath(const Options& o) { return o.cty.empty() ? support::FindCtyDat() : o.cty; }

// The country file, parsed once for the run.
logs::CtyDat LoadCtyFor(const Options& o) {
  try {
    return support::LoadCtyDat(o.cty);
  } catch (const logs::CtyError& e) {
    throw Failure(e.what());
  }
}

// The domestic multiplier list given, or the one beside the program when it is there, or none.
Text DomPath(const Options& o) {
  std::error_code ec;
  if (o.dom.empty()) {
    for (const std::string& p : support::DomListPlaces())
      if (std::filesystem::is_regular_file(logs::Utf8Path(p), ec)) return p;
    return {};
  }
  const auto status = std::filesystem::status(logs::Utf8Path(o.dom), ec);
  if (!std::filesystem::exists(status)) throw Failure(o.dom + ": no such file");
  if (std::filesystem::is_directory(status)) throw Failure(o.dom + ": a folder, not a domestic multiplier list");
  return o.dom;
}

// The oblast codes of the domestic multiplier list, when one is there.
std::optional<std::unordered_set<Text>> LoadOblastCodes(const Options& o) {
  const Text path = DomPath(o);
  if (path.empty()) return std::nullopt;
  std::string why;
  const std::optional<std::string> bytes = logs::ReadFileBytes(path, &why);
  if (!bytes) throw Failure(path + ": " + why);
  TStringList lines;
  SplitDomLines(*bytes, lines);
  std::unordered_set<Text> codes;
  for (int i = 0; i < lines.Count(); ++i) {
    Text code;
    if (DomLineOblastCode(lines[i], code)) codes.insert(UpperAscii(code));
  }
  return codes;
}

// A SQLite log is told by its first 16 bytes, so that it is never read whole just to learn that.
bool IsSqliteLog(const Options& o) {
  if (!o.format.empty()) return logs::LogFormatByName(o.format) == logs::LogFormat::Sqlite;
  std::ifstream in(logs::Utf8Path(o.file), std::ios::binary);
  char head[16] = {};
  in.read(head, sizeof head);
  return logs::DetectLogFormat(std::string_view(head, static_cast<size_t>(in.gcount()))) == logs::LogFormat::Sqlite;
}

bool NeedsCty(const Options& o) {
  if (o.ownCall || o.import || !o.cabrillo.empty()) return true;  // a Cabrillo file is scored as written
  if (!o.odbc.empty()) return false;
  return !IsSqliteLog(o);
}

struct LoadedLog {
  LogRows rows;
  bool fromFile = false;
  std::optional<StoredStation> station;  // a database log's own station, where import kept one
  Text databaseFile;                     // the file a SQLite database had open
};

LoadedLog FromDatabase(const DatabaseLog& source) {
  DatabaseRead read = ReadDatabaseLog(source);
  return {std::move(read.rows), false, std::move(read.station), std::move(read.file)};
}

// Whether two outputs would go into one file, where the second would take the place of the first:
// by identity when the file is there, else by the path it would be made at. A device or pipe takes
// both, one after the other.
bool OneOutputFile(const Text& a, const Text& b) {
  std::error_code ec;
  if (std::filesystem::exists(logs::Utf8Path(a), ec) && !std::filesystem::is_regular_file(logs::Utf8Path(a), ec))
    return false;
  const std::optional<FileIdentity> ia = IdentifyFile(a), ib = IdentifyFile(b);
  if (ia || ib) return ia == ib;
  std::error_code ea, eb;
  const auto ca = std::filesystem::weakly_canonical(logs::Utf8Path(a), ea);
  const auto cb = std::filesystem::weakly_canonical(logs::Utf8Path(b), eb);
  return ea || eb ? a == b : ca == cb;
}

using NamedFiles = std::vector<std::pair<std::string, Text>>;

// Refuses an output that is one of the inputs given, by the file's identity, not by its name: a
// hard link, a symbolic link or "./log.db" name the log as well as "log.db" does.
void RefuseOutputsOver(const Options& o, const NamedFiles& inputs) {
  const std::pair<const char*, Text> outputs[] = {{"--cabrillo", o.cabrillo == "-" ? Text() : o.cabrillo},
                                                  {"--qsos", o.qsos == "-" ? Text() : o.qsos},
                                                  {"import", o.importOut}};
  for (const auto& [option, out] : outputs) {
    const std::optional<FileIdentity> written = out.empty() ? std::nullopt : IdentifyFile(out);
    if (!written) continue;
    for (const auto& [what, in] : inputs)
      if (!in.empty() && IdentifyFile(in) == written)
        throw Failure(std::string(option) + " " + out + ": the same file as " + what + " " + in +
                      "; an output never replaces what is read");
  }
}

// Refuses an output that is one of the files read: the log, the country file, the domestic list,
// the Cabrillo header, and each file the connection string of --odbc may name as its database.
// Refuses the two outputs in one file too.
void RefuseOutputsOverInputs(const Options& o) {
  if (!o.cabrillo.empty() && o.cabrillo != "-" && !o.qsos.empty() && o.qsos != "-" && OneOutputFile(o.cabrillo, o.qsos))
    throw Failure("--qsos " + o.qsos + ": the same file as --cabrillo " + o.cabrillo +
                  "; each output needs a file of its own");
  NamedFiles inputs = {{"the log", o.file},
                       {"the country file", CtyPath(o)},
                       {"the domestic multiplier list", DomPath(o)},
                       {"the Cabrillo header", o.header}};
  for (const std::string& f : DatabaseFilesNamed(o.odbc)) inputs.emplace_back("the database of --odbc", f);
  RefuseOutputsOver(o, inputs);
}

// A file log in which no QSO could be read scores nothing: an error, not a score of 0. A log that
// holds no QSO and nothing else is an empty log, and scores 0.
void RefuseUnreadLog(const Options& o, const logs::LogRead& read) {
  if (!read.Qsos.empty() || (read.Skipped.empty() && read.Notes.empty())) return;
  Text first = read.Skipped.empty()
                   ? read.Notes.front().Kind + ", " + read.Notes.front().Example
                   : "line " + std::to_string(read.Skipped.front().Line) + ": " + read.Skipped.front().Reason;
  if (first.size() > 100) first = first.substr(0, 100) + "...";
  throw Failure(o.file + ": nothing scored: no QSO could be read" + (o.format.empty() ? Text() : " as " + o.format) +
                " (first: " + first + ")");
}

LoadedLog LoadLog(const Options& o, const std::optional<logs::CtyDat>& cty) {
  if (!o.odbc.empty()) return FromDatabase({.odbc = o.odbc, .file = {}, .table = o.table, .waitSeconds = o.timeout});
  CheckLogFile(o.file);
  if (IsSqliteLog(o)) {
    // Read through the driver, never whole into memory.
    return FromDatabase({.odbc = {}, .file = o.file, .table = o.table, .waitSeconds = o.timeout});
  }
  logs::LogRead read;
  {
    const std::string bytes = ReadBytes(o.file);
    std::optional<logs::LogRead> records = logs::ReadLog(bytes, FormatOf(o, bytes));
    if (!records) throw Failure(o.file + ": " + kNoFormat);
    read = std::move(*records);
  }  // the bytes are freed before the rows are made, so that the rows can take their memory
  RefuseUnreadLog(o, read);
  return {RowsFromFile(std::move(read), *cty), true, std::nullopt, {}};
}

// A standard stream that could not be written.
struct StreamLost : Failure {
  using Failure::Failure;
};

// Exit status 3: the files were written in full, but what goes to stdout could not be written.
constexpr int kStdoutLost = ExitStatusOf(ExitStatus::OutputLost);

// The streams of a run. Every write is checked: output that never arrived (a full disk, a closed
// stream, a reader gone) fails the run, so that the exit status never claims it.
struct Streams {
  std::FILE* out;
  std::FILE* err;
  // What the run has written in full where stdout carries only the report on it (the grid, the
  // line of import): set, a stream lost after it is exit status 3, not 1.
  std::string written;

  void Put(std::FILE* f, std::string_view text) const {
    if (std::fwrite(text.data(), 1, text.size(), f) != text.size()) Lost(f);
  }
  void Say(std::string_view line) const { Put(err, "vondrel-score: " + OneLine(line) + "\n"); }
  // Whatever is still buffered, written out.
  void Flush() const {
    for (std::FILE* f : {out, err})
      if (std::fflush(f) != 0 || std::ferror(f)) Lost(f);
  }
  [[noreturn]] void Lost(std::FILE* f) const {
    const int e = errno;
    throw StreamLost(std::string(f == out ? "standard output" : "standard error") +
                     ": cannot be written: " + (e != 0 ? std::strerror(e) : "write error"));
  }
};

void WriteFile(const std::string& path, const std::string& text) {
  try {
    WriteFileWhole(path, text);
  } catch (const EFileError& e) {
    throw Failure(e.what());
  }
}

int Import(const Options& o, Streams& io) {
  RefuseOutputsOverInputs(o);
  const std::optional<logs::CtyDat> cty = LoadCtyFor(o);
  const LoadedLog log = LoadLog(o, cty);
  if (!log.fromFile) throw Failure(o.file + ": already a SQLite log; import reads ADIF and Cabrillo logs");
  for (const logs::LogSkip& s : log.rows.Skipped)
    io.Say(o.file + " line " + std::to_string(s.Line) + ": skipped: " + s.Reason);
  // The own station goes with the table, so that the database scores as the file does.
  std::optional<StoredStation> station;
  if (const Text call = o.ownCall ? logs::NormaliseCall(*o.ownCall) : log.rows.OwnCall; !call.empty()) {
    const logs::CtyCountry c = cty->Lookup(call);
    if (c.Entity == nullptr) io.Say("warning: an own callsign cty.dat does not know (" + call + ")");
    station = StoredStation{call, Text(c.DxccPrefix), Text(c.Continent)};
  } else {
    io.Say(
        "warning: no own callsign in the log (--own-call): none kept with the table, which then scores as a UR "
        "station in EU (" +
        o.file + ")");
  }
  ImportRows(log.rows, station, o.importOut, o.table, o.replace, o.timeout);
  io.written = "table \"" + o.table + "\" of " + o.importOut;
  io.Put(io.out, Counted(static_cast<long long>(log.rows.Rows.size()), "QSO", "QSOs") + " written to table \"" +
                     o.table + "\" of " + o.importOut + ", " +
                     Counted(static_cast<long long>(log.rows.Skipped.size()), "record", "records") + " skipped\n");
  return log.rows.Skipped.empty() ? 0 : 2;
}

int Score(const Options& o, Streams& io) {
  RefuseOutputsOverInputs(o);
  std::optional<logs::CtyDat> cty;
  if (NeedsCty(o)) cty = LoadCtyFor(o);
  const auto oblastCodes = LoadOblastCodes(o);
  const LoadedLog log = LoadLog(o, cty);
  // The file the database had open, whatever named it (a DSN's entry, a link): never an output.
  if (!o.odbc.empty() && !log.databaseFile.empty())
    RefuseOutputsOver(o, {{"the database of --odbc", log.databaseFile}});
  WarningTally warnings;
  for (const logs::LogNote& n : log.rows.Notes) {
    if (n.Kind.starts_with("a ")) warnings.State(n.Kind, n.Example);  // one of its kind in a file
    else
      warnings.Add(n.Kind, n.Example, n.Kind == "lines that are no Cabrillo tag" ? "line that is no Cabrillo tag" : "");
  }

  // The own station: its callsign's country, unless given; a database log's as import kept it;
  // UR in EU when nothing tells, with a warning.
  Text ownCall = o.ownCall ? logs::NormaliseCall(*o.ownCall) : log.rows.OwnCall;
  OwnStationTexts own{"UR", "EU"};
  const bool ownGiven = o.ownPrefix && o.ownContinent;
  if (!o.ownCall && log.station) {
    ownCall = log.station->CallSign;
    own = {log.station->DxccPrefix, log.station->Continent};
  } else if (!ownCall.empty() && !ownGiven) {
    const logs::CtyCountry c = cty->Lookup(ownCall);
    if (c.Entity == nullptr) warnings.State("an own callsign cty.dat does not know", ownCall);
    own = {Text(c.DxccPrefix), Text(c.Continent)};
  } else if (ownCall.empty() && !ownGiven && log.fromFile) {
    warnings.State("no own callsign in the log (--own-call): the own station is taken as UR in EU", o.file);
  } else if (ownCall.empty() && !ownGiven) {
    warnings.State(
        "no own station kept with the log table (import keeps it; or --own-call): the own station is "
        "taken as UR in EU",
        "table " + o.table);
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
    io.Say(o.file + " line " + std::to_string(s.Line) + ": skipped: " + s.Reason);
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
  if (o.qsos != "-" && o.cabrillo != "-") io.written = written;
  std::FILE* gridOut = io.out;
  if (o.qsos == "-") {
    io.Put(io.out, QsoReportCsv(log.rows, run));
    gridOut = io.err;
  }
  if (o.cabrillo == "-") {
    io.Put(io.out, cabrillo->Text);
    gridOut = io.err;
  }
  io.Put(gridOut, o.json ? JsonText(r, warnings.Items()) : GridText(r));
  const bool flagged = !log.rows.Skipped.empty() || (o.strict && !warnings.Items().empty());
  return flagged ? 2 : 0;
}

}  // namespace

int RunScorer(int argc, char** argv, std::FILE* out, std::FILE* err) {
  Streams io{out, err, {}};
  try {
    int status = 0;
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == "--version") {
      io.Put(out, std::string("vondrel-score ") + VDX_VERSION + "\n" + support::CtyDatLine() + "\n");
    } else if (!args.empty() && args[0] == "check") {
      return RunCheck(argc - 1, argv + 1);  // writes its stdout itself: lost, it is status 3
    } else if (const Options o = ParseArgs(args); o.help) {
      io.Put(out, std::string(kHelp) + kTableLayout + kExitHelp);
    } else {
      status = o.import ? Import(o, io) : Score(o, io);
    }
    io.Flush();
    return status;
  } catch (const Unanswered& e) {
    // A thread of ours is still blocked in the database driver: end before the destructors and
    // exit handlers that would wait for it or free what it uses.
    std::fprintf(err, "vondrel-score: %s\n", OneLine(e.what()).c_str());
    std::fflush(out);
    std::fflush(err);
    std::_Exit(1);
  } catch (const StreamLost& e) {
    std::fprintf(err, "vondrel-score: %s\n", OneLine(e.what()).c_str());
    if (!io.written.empty()) {
      std::fprintf(err, "vondrel-score: written in full all the same: %s\n", OneLine(io.written).c_str());
      std::fflush(err);
      return kStdoutLost;
    }
  } catch (const Failure& e) {
    std::fprintf(err, "vondrel-score: %s\n", OneLine(e.what()).c_str());
    std::fflush(err);
    return ExitStatusOf(e.Kind);
  } catch (const std::bad_alloc&) {
    std::fprintf(err, "vondrel-score: out of memory: the log is too large for the memory at hand\n");
  } catch (const std::exception& e) {
    std::fprintf(err, "vondrel-score: %s\n", OneLine(e.what()).c_str());
  }
  std::fflush(err);
  return ExitStatusOf(ExitStatus::NothingDone);
}

}  // namespace vdx::score
