#include "logs/cabrillo_writer.h"

#include <utility>

#include "logs/band_mode.h"

namespace vdx::logs {
namespace {

Text Token(std::string_view s, std::string_view fallback) {
  Text t = TrimControl(s);
  if (t.empty()) return Text(fallback);
  for (char& c : t)
    if (static_cast<unsigned char>(c) <= 32) c = '_';
  return t;
}

// A header value on one line.
Text HeaderValue(std::string_view s) {
  Text t = TrimControl(s);
  for (char& c : t)
    if (c == '\r' || c == '\n') c = ' ';
  return t;
}

// Whole kHz where they give the same band, as most Cabrillo readers expect.
Text Frequency(const LogQso& q) {
  const std::optional<Text> band(q.Band);
  if (q.FrequencyHz <= 0) return CabrilloFrequencyOfBand(q.Band);
  Text freq = KhzText(q.FrequencyHz);
  if (BandOfCabrilloFrequency(freq) != band) return CabrilloFrequencyOfBand(q.Band);
  if (const size_t dot = freq.find('.'); dot != Text::npos && BandOfCabrilloFrequency(freq.substr(0, dot)) == band)
    freq.resize(dot);
  return freq;
}

// Cabrillo's received RST is one token. A logger that keeps the whole received exchange in its RST
// field ("599 UR05") gets what follows the first blank put in front of the exchange, so that the
// report reads back as it was scored.
std::pair<Text, Text> ReceivedFields(const LogQso& q) {
  Text rst = TrimControl(q.RstReceived);
  Text exchange = TrimControl(q.ExchangeReceived);
  for (size_t i = 0; i < rst.size(); ++i) {
    if (static_cast<unsigned char>(rst[i]) > 32) continue;
    exchange = TrimControl(rst.substr(i) + " " + exchange);
    rst.resize(i);
    break;
  }
  return {rst, exchange};
}

void Pad(std::string& out, const Text& field, size_t width) {
  out += field;
  out.append(field.size() < width ? width - field.size() : 0, ' ');
  out += ' ';
}

}  // namespace

std::string WriteCabrillo(const CabrilloHeader& h, const std::vector<LogQso>& qsos) {
  const Text own = Token(h.CallSign, "-");
  std::string out = "START-OF-LOG: 3.0\r\nCONTEST: VONDREL-DX\r\nCALLSIGN: " + own +
                    "\r\nCLAIMED-SCORE: " + std::to_string(h.ClaimedScore) +
                    "\r\nCREATED-BY: " + HeaderValue(h.CreatedBy) + "\r\n";
  for (const LogQso& q : qsos) {
    // The logged frequency where it lies on the QSO's band (a BAND field wins over FREQ).
    const Text freq = Frequency(q);
    const Text mode = CabrilloModeOf(q.Mode);
    const std::string_view rst = mode == "CW" || mode == "RY" || mode == "DG" ? "599" : "59";
    out += "QSO: ";
    Pad(out, freq, 5);
    Pad(out, mode, 2);
    Pad(out, Token(q.Date, "0000-00-00"), 10);
    Pad(out, Token(q.Time, "0000"), 4);
    Pad(out, own, 13);
    Pad(out, Token(q.RstSent, rst), 3);
    Pad(out, Token(q.ExchangeSent, "-"), 6);
    Pad(out, Token(q.CallSign, "-"), 13);
    const auto [rstReceived, exchangeReceived] = ReceivedFields(q);
    Pad(out, Token(rstReceived, rst), 3);
    out += Token(exchangeReceived, "-");
    out += "\r\n";
  }
  out += "END-OF-LOG:\r\n";
  return out;
}

}  // namespace vdx::logs
