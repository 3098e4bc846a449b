#include "check/log_file.h"

#include <array>
#include <filesystem>

#include "base/paths.h"
#include "logs/file_bytes.h"
#include "logs/log_format.h"

namespace vdx::check {

Text CategoryOf(const logs::LogRead& read) {
  constexpr std::array<std::string_view, 3> kTags{"CATEGORY-OPERATOR", "CATEGORY-BAND", "CATEGORY-MODE"};
  Text out;
  for (const std::string_view tag : kTags) {
    const Text v = UpperAscii(read.HeaderValue(tag));
    if (v.empty()) continue;
    if (!out.empty()) out += ' ';
    out += v;
  }
  return out.empty() ? Text("UNKNOWN") : out;
}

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
