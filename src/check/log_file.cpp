#include "check/log_file.h"

#include <array>
#include <filesystem>

#include "logs/file_bytes.h"
#include "logs/log_format.h"

namespace vdx::check {

Text CabrilloCategory(std::string_view bytes) {
  constexpr std::array<std::string_view, 3> kTags{"CATEGORY-OPERATOR", "CATEGORY-BAND", "CATEGORY-MODE"};
  std::array<Text, 3> values;
  size_t pos = 0;
  while (pos < bytes.size()) {
    const size_t nl = bytes.find('\n', pos);
    const std::string_view line = bytes.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    pos = nl == std::string_view::npos ? bytes.size() : nl + 1;
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    const Text tag = UpperAscii(TrimControl(line.substr(0, colon)));
    if (tag == "QSO" || tag == "X-QSO") break;
    for (size_t k = 0; k < kTags.size(); ++k)
      if (tag == kTags[k]) values[k] = UpperAscii(TrimControl(line.substr(colon + 1)));
  }
  Text out;
  for (const Text& v : values) {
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
  out.Category = format == logs::LogFormat::Cabrillo ? CabrilloCategory(*bytes) : Text("UNKNOWN");
  out.Call = UpperAscii(out.Read.OwnCall);
  if (out.Call.empty()) {
    out.Call = UpperAscii(logs::Utf8Text(logs::Utf8Path(path).stem()));
    out.CallFromFileName = true;
  }
  return out;
}

}  // namespace vdx::check
