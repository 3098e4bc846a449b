#include "scoring/oblast_code.h"

namespace vdx {

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

std::optional<Text> OblastCodeOfReport(std::string_view report) {
  const Text t = TrimControl(UpperAscii(report));
  if (t.size() < 4) return std::nullopt;
  const std::string_view tail = std::string_view(t).substr(t.size() - 4);
  if (tail[0] == 'U' && tail[1] == 'R' && IsDigit(tail[2]) && IsDigit(tail[3])) return Text(tail);
  return std::nullopt;
}

}  // namespace vdx
