#pragma once
// One submitted log file, read for the check: its QSOs through the log readers (Cabrillo or
// ADIF, told by content), its callsign and its category from the Cabrillo header.
#include <stdexcept>
#include <string_view>

#include "base/errors.h"
#include "logs/log_record.h"
#include "base/text.h"

namespace vdx::check {

// A file that cannot be read or is no log; what() names the file.
struct LogFileError : vdx::Error {
  using vdx::Error::Error;
};

struct SubmittedLog {
  Text Call;  // the log's CALLSIGN upper-cased, or the file's name without extension
  bool CallFromFileName = false;
  Text Category;  // every category tag of the header (EntryCategory::Name); "UNKNOWN" when none
  logs::LogRead Read;
};

// The records fitted to what the host holds: texts cut at 255 characters, a record with a NUL byte
// one of the log's skipped lines. Raises LogFileError.
SubmittedLog ReadSubmittedLog(const Text& path);
// The category of a log by its header's category tags (CATEGORY-* of Cabrillo 3.0, CATEGORY: of
// 2.0) as EntryCategory::Name gives it; "UNKNOWN" when it has none (ADIF).
Text CategoryOf(const logs::LogRead& read);

}  // namespace vdx::check
