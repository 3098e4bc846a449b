#pragma once
// Which kind of log a file holds, judged by its first bytes, never by its name.
#include <string_view>

namespace vdx::logs {

enum class LogFormat { Unknown, Sqlite, Adif, Cabrillo };

// SQLite: the database header "SQLite format 3". Cabrillo: START-OF-LOG: as the first tag.
// ADIF: a first field tag at the start (<NAME:LENGTH> or <EOR>/<EOH>), or a header ending in
// <EOH>. Leading blanks and a UTF-8 byte-order mark are passed over.
LogFormat DetectLogFormat(std::string_view bytes);
// "adif", "cabrillo", "sqlite"; Unknown for any other name.
LogFormat LogFormatByName(std::string_view name);
std::string_view LogFormatName(LogFormat f);

}  // namespace vdx::logs
