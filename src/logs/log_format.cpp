#include "logs/log_format.h"

#include "base/text.h"

namespace vdx::logs {
namespace {

// <NAME:LENGTH[:TYPE]> with a name of letters, digits and '_', or <EOR>, <EOH>.
bool IsAdifTag(std::string_view s) {
  const size_t gt = s.find('>');
  if (s.empty() || s[0] != '<' || gt == std::string_view::npos || gt > 100) return false;
  const std::string_view tag = s.substr(1, gt - 1);
  const size_t colon = tag.find(':');
  const std::string_view name = tag.substr(0, colon);
  if (name.empty()) return false;
  for (const char c : name)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  if (colon == std::string_view::npos)
    return StartsWithIgnoringAsciiCase(s, "<EOR>") || StartsWithIgnoringAsciiCase(s, "<EOH>");
  const std::string_view length = tag.substr(colon + 1).substr(0, tag.substr(colon + 1).find(':'));
  if (length.empty()) return false;
  for (const char c : length)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

LogFormat DetectLogFormat(std::string_view bytes) {
  if (bytes.starts_with(std::string_view("SQLite format 3\0", 16))) return LogFormat::Sqlite;
  std::string_view s = bytes;
  if (s.starts_with("\xEF\xBB\xBF")) s.remove_prefix(3);
  s = TrimLeftView(s);
  if (StartsWithIgnoringAsciiCase(s, "START-OF-LOG:")) return LogFormat::Cabrillo;
  if (IsAdifTag(s)) return LogFormat::Adif;
  // A header: any text, ended by <EOH>.
  for (size_t lt = s.find('<'); lt != std::string_view::npos; lt = s.find('<', lt + 1))
    if (StartsWithIgnoringAsciiCase(s.substr(lt), "<EOH>")) return LogFormat::Adif;
  return LogFormat::Unknown;
}

LogFormat LogFormatByName(std::string_view name) {
  if (name == "adif") return LogFormat::Adif;
  if (name == "cabrillo") return LogFormat::Cabrillo;
  if (name == "sqlite") return LogFormat::Sqlite;
  return LogFormat::Unknown;
}

std::string_view LogFormatName(LogFormat f) {
  switch (f) {
    case LogFormat::Adif: return "adif";
    case LogFormat::Cabrillo: return "cabrillo";
    case LogFormat::Sqlite: return "sqlite";
    case LogFormat::Unknown: break;
  }
  return "unknown";
}

}  // namespace vdx::logs
