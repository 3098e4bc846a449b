#include "logs/cabrillo_writer.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "logs/band_mode.h"
#include "logs/cabrillo_reader.h"

namespace vdx::logs {
namespace {

Text Token(std::string_view s, std::string_view fallback) {
  Text t = TrimControl(s);
  if (t.empty()) return Text(fallback);
  for (char& c : t)
    if (IsBlankOrControl(c)) c = '_';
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
Text Frequency(const FileQso& q) {
  const std::optional<Text> band(q.Band);
  if (q.FrequencyHz <= 0) return CabrilloFrequencyOfBand(q.Band);
  Text freq = KhzText(q.FrequencyHz);
  if (BandOfCabrilloFrequency(freq) != band) return CabrilloFrequencyOfBand(q.Band);
  if (const size_t dot = freq.find('.'); dot != Text::npos && BandOfCabrilloFrequency(freq.substr(0, dot)) == band)
    freq.resize(dot);
  return freq;
}

// A report and exchange as Cabrillo fields: each blank-separated word its own field, the report
// first; a logger that keeps the whole exchange in its RST field ("599 UR05") gets it split the
// same way, so that the report reads back as it was scored.
std::vector<Text> ExchangeFields(std::string_view rst, std::string_view exchange, std::string_view defaultRst) {
  std::vector<Text> out;
  auto words = [&](std::string_view s) {
    for (size_t i = 0; i < s.size();) {
      while (i < s.size() && IsBlankOrControl(s[i])) ++i;
      const size_t b = i;
      while (i < s.size() && !IsBlankOrControl(s[i])) ++i;
      if (i > b) out.emplace_back(s.substr(b, i - b));
    }
  };
  words(rst);
  if (out.empty()) out.emplace_back(defaultRst);
  words(exchange);
  if (out.size() == 1) out.emplace_back("-");
  return out;
}

// A field of the line padded to its column, and the blank that ends it.
void Pad(std::string& out, std::string_view field, size_t width) {
  AppendPadded(out, field, width);
  out += ' ';
}

void Join(std::string& out, const std::vector<Text>& fields, size_t width) {
  std::string joined;
  for (const Text& f : fields) joined.append(joined.empty() ? "" : " ").append(f);
  Pad(out, joined, width);
}

// Where the reader would not find the worked callsign among the exchanges, or would take the
// received exchange's last field for a transmitter number, the shorter side gets '-' fields
// until both have as many, the shape by which the reader splits a line first.
void MakeReadable(const Text& call, std::vector<Text>& sent, std::vector<Text>& received) {
  std::vector<std::string_view> f(5, "x");
  for (const Text& t : sent) f.push_back(t);
  const size_t at = f.size();
  f.push_back(call);
  for (const Text& t : received) f.push_back(t);
  if (const auto split = SplitCabrilloQso(f); split && split->Call == at && split->ReceivedEnd == f.size()) return;
  std::vector<Text>& shorter = sent.size() < received.size() ? sent : received;
  shorter.resize(std::max(sent.size(), received.size()), "-");
}

}  // namespace

std::string WriteCabrillo(const CabrilloHeader& h, const std::vector<FileQso>& qsos) {
  const Text own = Token(h.CallSign, "-");
  std::string out = "START-OF-LOG: 3.0\r\nCONTEST: VONDREL-DX\r\nCALLSIGN: " + own +
                    "\r\nCLAIMED-SCORE: " + std::to_string(h.ClaimedScore) +
                    "\r\nCREATED-BY: " + HeaderValue(h.CreatedBy) + "\r\n";
  for (const auto& [tag, value] : h.Lines) out += HeaderValue(tag) + ": " + HeaderValue(value) + "\r\n";
  for (const FileQso& q : qsos) {
    // The logged frequency where it lies on the QSO's band (a BAND field wins over FREQ).
    const Text freq = Frequency(q);
    const Text mode = CabrilloModeOf(q.Mode);
    const std::string_view rst = mode == "CW" || mode == "RY" || mode == "DG" ? "599" : "59";
    const Text call = Token(q.CallSign, "-");
    std::vector<Text> sent = ExchangeFields(q.RstSent, q.ExchangeSent, rst);
    std::vector<Text> received = ExchangeFields(q.RstReceived, q.ExchangeReceived, rst);
    MakeReadable(call, sent, received);
    out += "QSO: ";
    Pad(out, freq, 5);
    Pad(out, mode, 2);
    Pad(out, Token(q.Date, "0000-00-00"), 10);
    Pad(out, Token(q.Time, "0000"), 4);
    Pad(out, own, 13);
    Join(out, sent, 10);
    Pad(out, call, 13);
    std::string tail;
    Join(tail, received, 0);
    tail.pop_back();
    out += tail + "\r\n";
  }
  out += "END-OF-LOG:\r\n";
  return out;
}

}  // namespace vdx::logs
