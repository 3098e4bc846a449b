#include "logs/cabrillo_reader.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "base/lines.h"
#include "logs/band_mode.h"
#include "logs/callsign.h"

namespace vdx::logs {
namespace {

void SplitFields(std::string_view s, std::vector<std::string_view>& out) {
  out.clear();
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && IsBlankOrControl(s[i])) ++i;
    const size_t b = i;
    while (i < s.size() && !IsBlankOrControl(s[i])) ++i;
    if (i > b) out.push_back(s.substr(b, i - b));
  }
}

// A transmitter number, the optional last field of a multi-transmitter log: 0 or 1, a few digits.
bool IsTransmitter(std::string_view s) {
  return !s.empty() && s.size() <= 2 && s.find_first_not_of("0123456789") == std::string_view::npos;
}

bool LooksLikeExchange(std::string_view s, const ContestRules& rules) {
  return s == "-" || s.find_first_not_of("0123456789") == std::string_view::npos || rules.DomesticCode(s);
}

// One past the received exchange: a transmitter number after it is not part of it, where the
// sides are even.
size_t ReceivedEnd(const std::vector<std::string_view>& f, size_t call) {
  const size_t sent = call - 5, received = f.size() - call - 1;
  return received == sent + 1 && IsTransmitter(f.back()) ? f.size() - 1 : f.size();
}

Text Joined(const std::vector<std::string_view>& f, size_t from, size_t to) {
  Text out;
  for (size_t i = from; i < to; ++i) out.append(out.empty() ? "" : " ").append(f[i]);
  return out;
}

// The received fields joined, the last one holding a domestic code moved to the end, where the
// contest's rule looks for it ("599 UR07 017" reads as "599 017 UR07").
Text ReportOf(const std::vector<std::string_view>& f, size_t from, size_t to, const ContestRules& rules) {
  size_t oblast = to;
  for (size_t i = to; i-- > from;)
    if (rules.DomesticCode(f[i])) {
      oblast = i;
      break;
    }
  Text out;
  for (size_t i = from; i < to; ++i)
    if (i != oblast) out.append(out.empty() ? "" : " ").append(f[i]);
  if (oblast != to) out.append(out.empty() ? "" : " ").append(f[oblast]);
  return out;
}

std::optional<size_t> CallField(const std::vector<std::string_view>& f, const ContestRules& rules) {
  if (f.size() < 8) return std::nullopt;
  const size_t exchange = f.size() - 5;  // sent + call + received (+ transmitter)
  // A field of callsign form elsewhere in the exchanges makes a shape's pick that lacks the form
  // a guess; with none, the shape's pick stands unless it is plainly exchange (a number, an oblast).
  size_t formed = 0;
  for (size_t i = 6; i + 1 < f.size(); ++i) formed += HasCallsignForm(f[i]) ? 1 : 0;
  for (const size_t transmitter : {size_t{0}, size_t{1}}) {
    if (transmitter == 1 && !IsTransmitter(f.back())) continue;
    const size_t sides = exchange - transmitter;
    if (sides % 2 == 0 || sides < 3) continue;
    const size_t call = 5 + sides / 2;
    if (HasCallsignForm(f[call]) || (formed == 0 && !LooksLikeExchange(f[call], rules))) return call;
  }
  for (size_t i = 6; i + 1 < f.size(); ++i)
    if (HasCallsignForm(f[i])) return i;
  return std::nullopt;
}

}  // namespace

std::optional<CabrilloSplit> SplitCabrilloQso(const std::vector<std::string_view>& fields, const ContestRules& rules) {
  const std::optional<size_t> call = CallField(fields, rules);
  if (!call) return std::nullopt;
  return CabrilloSplit{*call, ReceivedEnd(fields, *call)};
}

std::optional<std::int64_t> ClaimedScoreOf(std::string_view value) {
  value = TrimView(value);
  if (value.empty() || value.size() > 24) return std::nullopt;
  const size_t firstOther = value.find_first_not_of("0123456789");
  const char separator = firstOther == std::string_view::npos ? '\0' : value[firstOther];
  if (separator != '\0' && std::string_view(",. '").find(separator) == std::string_view::npos) return std::nullopt;
  std::int64_t n = 0;
  size_t digitsInGroup = 0, groups = 1;
  for (const char c : value) {
    if (c == separator) {
      if (digitsInGroup == 0 || (groups > 1 && digitsInGroup != 3) || digitsInGroup > 3) return std::nullopt;
      digitsInGroup = 0;
      ++groups;
      continue;
    }
    if (c < '0' || c > '9') return std::nullopt;
    if (n > (INT64_MAX - 9) / 10) return std::nullopt;
    n = n * 10 + (c - '0');
    ++digitsInGroup;
  }
  if (groups > 1 && digitsInGroup != 3) return std::nullopt;
  return n;
}

std::optional<HeaderTag> ReadCabrilloTagLine(std::string_view line, int lineNo) {
  const Text trimmed = TrimControl(line);
  const size_t colon = trimmed.find(':');
  if (colon == Text::npos) return std::nullopt;
  const std::string_view t = trimmed;
  return HeaderTag{lineNo, UpperAscii(TrimControl(t.substr(0, colon))), TrimControl(t.substr(colon + 1))};
}

LogRead ReadCabrillo(std::string_view bytes, const ContestRules& rules) {
  LogRead out;
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  std::vector<std::string_view> f;
  bool inHeader = true;
  LineReader lines(bytes);
  for (std::string_view line; lines.Next(line);) {
    const int lineNo = lines.Number();
    std::optional<HeaderTag> tagLine = ReadCabrilloTagLine(line, lineNo);
    if (!tagLine) {
      const Text trimmed = TrimControl(line);
      if (!trimmed.empty())
        out.Notes.push_back({lineNo, WarningCode::NotCabrilloTag, "line " + std::to_string(lineNo) + ": " + trimmed});
      continue;
    }
    const Text& tag = tagLine->Tag;
    if (tag == "QSO" || tag == "X-QSO") inHeader = false;
    if (tag == "CALLSIGN") out.OwnCall = NormaliseCall(tagLine->Value);
    if (inHeader) {
      out.Header.push_back(std::move(*tagLine));
      continue;
    }
    if (tag != "QSO" && tag != "X-QSO") continue;
    const bool struck = tag == "X-QSO";
    // A struck line that cannot be read is no skip: it counts for nothing either way.
    auto skip = [&](Text why) {
      if (!struck) out.Skipped.push_back({lineNo, std::move(why)});
    };
    SplitFields(tagLine->Value, f);
    if (f.size() < 8) {
      skip("a QSO line with " + std::to_string(f.size()) +
           " fields, too few (at least frequency, mode, date, time, own call, sent exchange, callsign, received "
           "exchange)");
      continue;
    }
    const std::optional<CabrilloSplit> split = SplitCabrilloQso(f, rules);
    if (!split) {
      skip("a QSO line whose worked callsign cannot be told among its " + std::to_string(f.size() - 5) +
           " exchange fields");
      continue;
    }
    FileQso q;
    q.Line = lineNo;
    auto band = BandOfCabrilloFrequency(f[0]);
    if (!band) {
      skip("no band: frequency '" + Text(f[0]) + "' is no number of kHz");
      continue;
    }
    q.Band = std::move(*band);
    // A frequency in kHz, not a band's name ("50" is 6 m, not 50 kHz).
    if (const auto hz = DecimalToHz(f[0], 1000); hz && BandOfHz(*hz) == q.Band) q.FrequencyHz = *hz;
    q.Mode = ModeOfCabrillo(f[1]);
    q.Date = Text(f[2]);
    q.Time = Text(f[3]);
    q.RstSent = Text(f[5]);
    q.ExchangeSent = Joined(f, 6, split->Call);
    q.CallSign = NormaliseCall(f[split->Call]);
    const size_t received = split->Call + 1, receivedEnd = split->ReceivedEnd;
    q.RstReceived = Text(f[received]);
    q.ExchangeReceived = Joined(f, received + 1, receivedEnd);
    q.ReportReceived = ReportOf(f, received, receivedEnd, rules);
    (struck ? out.StruckQsos : out.Qsos).push_back(std::move(q));
  }
  return out;
}

}  // namespace vdx::logs
