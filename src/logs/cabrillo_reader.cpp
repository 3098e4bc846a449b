#include "logs/cabrillo_reader.h"

#include <vector>

#include "logs/band_mode.h"
#include "logs/callsign.h"

namespace vdx::logs {
namespace {

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

void SplitFields(std::string_view s, std::vector<std::string_view>& out) {
  out.clear();
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && IsBlank(s[i])) ++i;
    const size_t b = i;
    while (i < s.size() && !IsBlank(s[i])) ++i;
    if (i > b) out.push_back(s.substr(b, i - b));
  }
}

}  // namespace

LogRead ReadCabrillo(std::string_view bytes) {
  LogRead out;
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  std::vector<std::string_view> f;
  int lineNo = 0;
  size_t pos = 0;
  while (pos < bytes.size()) {
    const size_t nl = bytes.find('\n', pos);
    const std::string_view line = bytes.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    pos = nl == std::string_view::npos ? bytes.size() : nl + 1;
    ++lineNo;
    const Text trimmed = TrimControl(line);
    if (trimmed.empty()) continue;
    const size_t colon = trimmed.find(':');
    if (colon == Text::npos) {
      out.Notes.push_back(
          {lineNo, "lines that are no Cabrillo tag", "line " + std::to_string(lineNo) + ": " + trimmed});
      continue;
    }
    const Text tag = UpperAscii(TrimControl(std::string_view(trimmed).substr(0, colon)));
    const std::string_view value = std::string_view(trimmed).substr(colon + 1);
    if (tag == "CALLSIGN") {
      out.OwnCall = NormaliseCall(value);
      continue;
    }
    if (tag != "QSO") continue;
    SplitFields(value, f);
    if (f.size() < 10 || f.size() > 11) {
      out.Skipped.push_back({lineNo, "a QSO line with " + std::to_string(f.size()) + " fields, " +
                                         (f.size() < 10 ? "too few" : "too many") +
                                         " (10, or 11 with the transmitter)"});
      continue;
    }
    LogQso q;
    q.Line = lineNo;
    auto band = BandOfCabrilloFrequency(f[0]);
    if (!band) {
      out.Skipped.push_back({lineNo, "no band: frequency '" + Text(f[0]) + "' is no number of kHz"});
      continue;
    }
    q.Band = std::move(*band);
    // A frequency in kHz, not a band's name ("50" is 6 m, not 50 kHz).
    if (const auto hz = DecimalToHz(f[0], 1000); hz && BandOfHz(*hz) == q.Band) q.FrequencyHz = *hz;
    q.Mode = ModeOfCabrillo(f[1]);
    q.Date = Text(f[2]);
    q.Time = Text(f[3]);
    q.RstSent = Text(f[5]);
    q.ExchangeSent = Text(f[6]);
    q.CallSign = NormaliseCall(f[7]);
    q.RstReceived = Text(f[8]);
    q.ExchangeReceived = Text(f[9]);
    q.ReportReceived = q.RstReceived + " " + q.ExchangeReceived;
    out.Qsos.push_back(std::move(q));
  }
  return out;
}

}  // namespace vdx::logs
