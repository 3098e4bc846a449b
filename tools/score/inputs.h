#pragma once
// What vondrel-score's subcommands read, and the rule that guards it: an input is never an output.
// A log is a file (ADIF, Cabrillo or SQLite, told by content) or a connection string; the country
// file and the domestic multiplier list are found where the plug-in keeps them unless given; the
// database a connection string names is an input as much as a log file is.
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/text.h"
#include "log_rows.h"
#include "logdb/logquery.h"
#include "logs/cty_dat.h"
#include "own_station.h"
#include "support/option_reader.h"

namespace vdx::score {

// Where a log comes from.
struct LogSource {
  std::string file;  // a log file, or else
  std::string odbc;  // an ODBC connection string
  std::string table = "Log";
  std::string format;  // adif, cabrillo or sqlite: read the file as that; empty: told by content
  int timeout = TLogQuery::kDefaultWaitSeconds;  // the wait for a lock or a silent server, seconds
};

// --table, --format and --timeout, which score and import read alike: false for another argument.
bool ReadLogSourceOption(support::OptionReader& r, LogSource& s);
// Refuses a text an option gave that is too long for the host's records (255 characters).
void RefuseLongText(const std::string& text);

// A path that is a regular file, else a Failure naming it.
void CheckLogFile(const std::string& path);
// A file's bytes, else a Failure naming it.
std::string ReadBytes(const std::string& path);

// A SQLite log is told by its first 16 bytes, so that it is never read whole just to learn that.
bool IsSqliteLog(const LogSource& s);

struct LoadedLog {
  LogRows rows;
  bool fromFile = false;
  std::optional<StoredStation> station;  // a database log's own station, where import kept one
  Text databaseFile;                     // the file a SQLite database had open
};

// The log's rows: a log file read whole (cty gives each callsign's country, and must be there), a
// SQLite file or a connection string through the database driver. A file log in which no QSO
// could be read is a Failure.
LoadedLog LoadLog(const LogSource& s, const std::optional<logs::CtyDat>& cty);

// The country file given, else the first of the usual places that holds one; empty for none.
Text CtyPath(const std::string& given);
// The country file, parsed once for the run.
logs::CtyDat LoadCountries(const std::string& given);
// The domestic multiplier list given, or the one beside the program when it is there, or none.
Text DomPath(const std::string& given);
// The oblast codes of the domestic multiplier list, when one is there.
std::optional<std::unordered_set<Text>> LoadOblastCodes(const std::string& given);

// Files by what they are to the run ("the log", "--qsos").
using NamedFiles = std::vector<std::pair<std::string, Text>>;
// The files a run reads: the log, the country file, the domestic list, a Cabrillo header (each
// where given or found), and every file the connection string may name as its database.
NamedFiles InputFiles(const LogSource& s, const std::string& cty, const std::string& dom, const std::string& header);
// Refuses an output that is one of the inputs, by the file's identity, not by its name: a hard
// link, a symbolic link or "./log.db" name the log as well as "log.db" does. An empty output
// path (none, or stdout) is skipped.
void RefuseOutputsOver(const NamedFiles& outputs, const NamedFiles& inputs);
// Whether two outputs would go into one file, where the second would take the place of the first.
bool OneOutputFile(const Text& a, const Text& b);

}  // namespace vdx::score
