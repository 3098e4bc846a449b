#include "logs/log_format.h"

#include "base/text.h"
#include "logs/adif_reader.h"
#include "logs/cabrillo_reader.h"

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

bool ClaimsSqlite(std::string_view bytes, std::string_view) {
  return bytes.starts_with(std::string_view("SQLite format 3\0", 16));
}

bool ClaimsCabrillo(std::string_view, std::string_view content) {
  return StartsWithIgnoringAsciiCase(content, "START-OF-LOG:");
}

bool ClaimsAdif(std::string_view, std::string_view content) {
  if (IsAdifTag(content)) return true;
  // A header: any text, ended by <EOH>.
  for (size_t lt = content.find('<'); lt != std::string_view::npos; lt = content.find('<', lt + 1))
    if (StartsWithIgnoringAsciiCase(content.substr(lt), "<EOH>")) return true;
  return false;
}

constexpr LogFormatEntry kFormats[] = {
    {LogFormat::Sqlite, "sqlite", ClaimsSqlite, nullptr},
    {LogFormat::Cabrillo, "cabrillo", ClaimsCabrillo, ReadCabrillo},
    // ADIF keeps each exchange in a field of its own: no rule of the contest reads it apart.
    {LogFormat::Adif, "adif", ClaimsAdif, [](std::string_view bytes, const ContestRules&) { return ReadAdif(bytes); }},
};

const LogFormatEntry* EntryOf(LogFormat f) {
  for (const LogFormatEntry& e : kFormats)
    if (e.Format == f) return &e;
  return nullptr;
}

}  // namespace

std::span<const LogFormatEntry> LogFormats() { return kFormats; }

LogFormat DetectLogFormat(std::string_view bytes) {
  std::string_view content = bytes;
  if (content.starts_with("\xEF\xBB\xBF")) content.remove_prefix(3);
  content = TrimLeftView(content);
  for (const LogFormatEntry& e : kFormats)
    if (e.Claims(bytes, content)) return e.Format;
  return LogFormat::Unknown;
}

LogFormat LogFormatByName(std::string_view name) {
  for (const LogFormatEntry& e : kFormats)
    if (e.Name == name) return e.Format;
  return LogFormat::Unknown;
}

std::string_view LogFormatName(LogFormat f) {
  const LogFormatEntry* e = EntryOf(f);
  return e != nullptr ? e->Name : "unknown";
}

std::optional<LogRead> ReadLog(std::string_view bytes, LogFormat format, const ContestRules& rules) {
  const LogFormatEntry* e = EntryOf(format);
  if (e == nullptr || e->Read == nullptr) return std::nullopt;
  return e->Read(bytes, rules);
}

}  // namespace vdx::logs
