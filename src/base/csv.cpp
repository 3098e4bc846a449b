#include "base/csv.h"

namespace vdx {

namespace {

bool RunsAsFormula(std::string_view s) {
  return !s.empty() && std::string_view("=+-@\t\r").find(s.front()) != std::string_view::npos;
}

}  // namespace

void AppendCsvText(Text& out, std::string_view s) {
  const bool formula = RunsAsFormula(s);
  if (!formula && s.find_first_of(",\"\r\n") == std::string_view::npos) {
    out.append(s);
    return;
  }
  out += formula ? "\"'" : "\"";
  for (const char c : s) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

Text CsvText(std::string_view s) {
  Text out;
  AppendCsvText(out, s);
  return out;
}

}  // namespace vdx
