#include "scoring/oblast_code.h"

namespace vdx {

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

// Trimmed first, then only the last four bytes upper-cased: the same answer as upper-casing the
// whole report (which leaves bytes 0 to 32 as they are), with no copy of it.
std::optional<Text> OblastCodeOfReport(std::string_view report) {
  report = TrimView(report);
  if (report.size() < 4) return std::nullopt;
  const std::string_view tail = report.substr(report.size() - 4);
  if (StartsWithIgnoringAsciiCase(tail, "UR") && IsDigit(tail[2]) && IsDigit(tail[3]))
    return Text{'U', 'R', tail[2], tail[3]};
  return std::nullopt;
}

}  // namespace vdx
