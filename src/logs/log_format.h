#pragma once
// The log formats, in one table: each format's name, how its bytes are told apart (never by the
// file's name) and its reader. Scoring, import, replay and the contest check all read log files
// through it, so a new format is one entry here and its reader.
#include <optional>
#include <span>
#include <string_view>

#include "logs/log_record.h"
#include "scoring/contest_rules.h"

namespace vdx::logs {

enum class LogFormat { Unknown, Sqlite, Adif, Cabrillo };

struct LogFormatEntry {
  LogFormat Format;
  std::string_view Name;  // as an option names it: "adif", "cabrillo", "sqlite"
  // Whether the file is of this format: bytes as read, content the same after a UTF-8 byte-order
  // mark and leading blanks.
  bool (*Claims)(std::string_view bytes, std::string_view content);
  // The records of the file's bytes, the received exchange normalised by the contest's rules;
  // nullptr for a database, which is read through the log query.
  LogRead (*Read)(std::string_view bytes, const ContestRules& rules);
};

// In the order they are tried: SQLite (the database header "SQLite format 3"), Cabrillo
// (START-OF-LOG: as the first tag), ADIF (a first field tag at the start, <NAME:LENGTH> or
// <EOR>/<EOH>, or a header ending in <EOH>).
std::span<const LogFormatEntry> LogFormats();

// The first format that claims the bytes; Unknown when none does.
LogFormat DetectLogFormat(std::string_view bytes);
// The format of that name; Unknown for any other name.
LogFormat LogFormatByName(std::string_view name);
std::string_view LogFormatName(LogFormat f);
// The records of a file's bytes read by the reader of the format; nullopt when the format has
// no reader of bytes (Unknown, Sqlite).
std::optional<LogRead> ReadLog(std::string_view bytes, LogFormat format, const ContestRules& rules = VondrelDx());

}  // namespace vdx::logs
