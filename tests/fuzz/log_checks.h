#pragma once
// Checks that hold for what every log reader hands on, whatever the bytes it read.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "logs/band_mode.h"
#include "logs/callsign.h"
#include "logs/log_record.h"

namespace vdx::fuzz {

// Lines end in LF, CR LF or a lone CR.
inline int LineCount(std::string_view bytes) {
  int ends = 0;
  for (size_t i = 0; i < bytes.size(); ++i)
    ends += bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'));
  return 1 + ends;
}

// Every QSO has a callsign and a band, the callsign as NormaliseCall leaves it; every line named
// is a line of the file, and QSOs come in file order.
inline void CheckLogRead(const logs::LogRead& r, std::string_view bytes) {
  const int lines = LineCount(bytes);
  int last = 0;
  for (const logs::FileQso& q : r.Qsos) {
    FUZZ_CHECK(!q.CallSign.empty() && logs::NormaliseCall(q.CallSign) == q.CallSign, "QSO on line %d: callsign '%s'",
               q.Line, q.CallSign.c_str());
    FUZZ_CHECK(!q.Band.empty(), "QSO on line %d without a band", q.Line);
    FUZZ_CHECK(q.Line >= 1 && q.Line <= lines && q.Line >= last, "QSO on line %d after line %d of %d", q.Line, last,
               lines);
    last = q.Line;
  }
  for (const logs::LogSkip& s : r.Skipped)
    FUZZ_CHECK(s.Line >= 1 && s.Line <= lines && !s.Reason.empty(), "skip on line %d of %d: '%s'", s.Line, lines,
               s.Reason.c_str());
  for (const logs::LogNote& n : r.Notes)
    FUZZ_CHECK(n.Line >= 1 && n.Line <= lines && !logs::KindText(n.Code).empty(), "note on line %d of %d", n.Line,
               lines);
  FUZZ_CHECK(logs::NormaliseCall(r.OwnCall) == r.OwnCall, "own call '%s'", r.OwnCall.c_str());
}

// The blank-separated words of a text, in order.
inline std::vector<std::string> Words(std::string_view s) {
  std::vector<std::string> words;
  for (size_t i = 0; i < s.size();) {
    while (i < s.size() && static_cast<unsigned char>(s[i]) <= 32) ++i;
    const size_t b = i;
    while (i < s.size() && static_cast<unsigned char>(s[i]) > 32) ++i;
    if (i > b) words.emplace_back(s.substr(b, i - b));
  }
  return words;
}

// The words of a report, sorted, without the '-' that stands for an empty field: a report
// written as Cabrillo and read back has the same words (an oblast code may move to the end).
inline std::vector<std::string> ReportWords(std::string_view report) {
  std::vector<std::string> words = Words(report);
  words.erase(std::remove(words.begin(), words.end(), "-"), words.end());
  std::sort(words.begin(), words.end());
  return words;
}

// The QSOs written as Cabrillo (a header of five lines, then one line per QSO) and read back:
// every QSO comes from its own line. A callsign of a callsign's form reads back as itself, with
// its band and its mode as Cabrillo names it (AM as SSB, DG for the digital modes); same(x, y)
// says whether the rest
// matches. A callsign without the form may read back otherwise or be skipped: the reader cannot
// tell it from an exchange field.
template <typename Same>
void CheckCabrilloReadBack(const std::vector<logs::FileQso>& source, const logs::LogRead& back, Same same,
                           const char* what) {
  FUZZ_CHECK(back.Qsos.size() + back.Skipped.size() == source.size(), "%s: %zu QSOs and %zu skips, not %zu", what,
             back.Qsos.size(), back.Skipped.size(), source.size());
  auto sourceOf = [&](int line) -> const logs::FileQso& {
    const size_t i = static_cast<size_t>(line - 6);
    FUZZ_CHECK(line >= 6 && i < source.size(), "%s: line %d", what, line);
    return source[i];
  };
  for (const logs::LogSkip& s : back.Skipped)
    FUZZ_CHECK(!logs::HasCallsignForm(sourceOf(s.Line).CallSign), "%s: line %d skipped: %s", what, s.Line,
               s.Reason.c_str());
  for (const logs::FileQso& y : back.Qsos) {
    const logs::FileQso& x = sourceOf(y.Line);
    std::string call = x.CallSign;
    for (char& ch : call)
      if (static_cast<unsigned char>(ch) <= 32) ch = '_';
    if (!logs::HasCallsignForm(call)) continue;
    FUZZ_CHECK(y.CallSign == call && y.Band == x.Band && y.Mode == logs::ModeOfCabrillo(logs::CabrilloModeOf(x.Mode)) &&
                   same(x, y),
               "%s: line %d reads '%s' '%s' '%s' '%s', not '%s' '%s' '%s' '%s'", what, y.Line, y.CallSign.c_str(),
               y.Band.c_str(), y.Mode.c_str(), y.ReportReceived.c_str(), x.CallSign.c_str(), x.Band.c_str(),
               x.Mode.c_str(), x.ReportReceived.c_str());
  }
}

// Two reads give the same QSOs, the second `shift` lines further down.
inline void CheckSameQsos(const logs::LogRead& a, const logs::LogRead& b, int shift, const char* what) {
  FUZZ_CHECK(a.Qsos.size() == b.Qsos.size(), "%s: %zu QSOs, not %zu", what, b.Qsos.size(), a.Qsos.size());
  for (size_t i = 0; i < a.Qsos.size(); ++i) {
    const logs::FileQso &x = a.Qsos[i], &y = b.Qsos[i];
    FUZZ_CHECK(x.CallSign == y.CallSign && x.Band == y.Band && x.Mode == y.Mode &&
                   x.ReportReceived == y.ReportReceived && x.Line + shift == y.Line,
               "%s: QSO %zu reads '%s' '%s' '%s' '%s' line %d, not '%s' '%s' '%s' '%s' line %d", what, i,
               y.CallSign.c_str(), y.Band.c_str(), y.Mode.c_str(), y.ReportReceived.c_str(), y.Line, x.CallSign.c_str(),
               x.Band.c_str(), x.Mode.c_str(), x.ReportReceived.c_str(), x.Line + shift);
  }
  FUZZ_CHECK(a.Skipped.size() == b.Skipped.size(), "%s: %zu skips, not %zu", what, b.Skipped.size(), a.Skipped.size());
}

}  // namespace vdx::fuzz
