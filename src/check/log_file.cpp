#include "check/log_file.h"

#include <filesystem>

#include "base/paths.h"
#include "check/entry_category.h"
#include "logs/file_bytes.h"
#include "logs/log_format.h"

namespace vdx::check {

Text CategoryOf(const logs::LogRead& read) { return CategoryOfHeader(read).Name(); }

SubmittedLog ReadSubmittedLog(const Text& path) {
  std::optional<std::string> bytes = logs::ReadFileBytes(path);
  if (!bytes) throw LogFileError(path + ": cannot be read");
  SubmittedLog out;
  const logs::LogFormat format = logs::DetectLogFormat(*bytes);
  std::optional<logs::LogRead> read = logs::ReadLog(*bytes, format);
  if (!read) throw LogFileError(path + ": neither a Cabrillo nor an ADIF log");
  out.Read = std::move(*read);
  // Cut and skipped as the scorer and the host do, so that the log claims what they score.
  logs::KeepWhatTheHostHolds(out.Read);
  out.Category = CategoryOf(out.Read);
  out.Call = UpperAscii(out.Read.OwnCall);
  if (out.Call.empty()) {
    out.Call = UpperAscii(Utf8Text(Utf8Path(path).stem()));
    out.CallFromFileName = true;
  }
  return out;
}

}  // namespace vdx::check
