#pragma once
// The robot's verdict on one upload, at once: every error and warning with the line it is about
// (and that line's text), the log's call, category, QSOs and claimed score, and for an ADIF log
// the Cabrillo log made of it. Errors refuse the log; warnings do not.
//
// Checked: the format (Cabrillo 3.0 or 2.0, ADIF), line lengths and NUL bytes; the required
// header tags, every tag and its value against the known ones with a near miss named; CONTEST:,
// the callsign's form; QSO lines that cannot be read; dates outside the contest period (all of
// them outside: one warning, the log's clock taken as off by a day or a year); a category the
// QSO lines contradict (a single band with QSOs on another, a mode entry with QSOs of another
// mode); CLAIMED-SCORE against the score recomputed (a warning); a checklog replacing a scored
// entry (a warning). After the deadline a log is taken as a checklog only. One pass over the
// lines and the QSOs: linear in the log's size.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/text.h"
#include "logs/log_format.h"
#include "logs/log_record.h"

namespace vdx::robot {

struct Message {
  int Line = 0;  // 1-based line of the upload; 0 for the upload as a whole or a form field
  Text What;
  Text Source;  // the line as the upload holds it (cut after 200 bytes), or empty
};

struct Upload {
  std::string Bytes;
  Text Email;
  Text Call;  // form field: the own callsign of a log without a header (ADIF)
  // form fields of a log without a header: "CATEGORY-OPERATOR" -> "SINGLE-OP", ...
  std::vector<std::pair<Text, Text>> Category;
};

struct ContestWindow {
  std::int64_t PeriodStart = 0, PeriodEnd = 0;  // seconds since 1970; End is the first second after
  std::int64_t Deadline = 0;                    // the last moment a log counts as an entry
  Text Contest = "VONDREL-DX";                  // the CONTEST: value taken
};

struct EntryInForce {
  bool Checklog = false;
  Text Category;
};

struct ValidationContext {
  std::int64_t Now = 0;
  // The claimed score of a log as vondrel-score gives it for the same bytes.
  std::function<long long(const logs::LogRead&)> Score;
  // The entry in force of a callsign, when there is one.
  std::function<std::optional<EntryInForce>(const Text& call)> InForce;
  // The codes of the domestic multiplier list, when one was given: a code received that it does
  // not hold is warned about.
  const std::unordered_set<Text>* OblastCodes = nullptr;
};

struct Verdict {
  bool Accepted() const { return Errors.empty(); }
  logs::LogFormat Format = logs::LogFormat::Unknown;
  Text Call, Category, Email;
  bool Checklog = false, Late = false;
  long long Qsos = 0, ClaimedScore = 0;
  // The log as Cabrillo: for an ADIF upload the one made of it, else empty (the upload is it).
  std::string Cabrillo;
  std::vector<Message> Errors, Warnings;
};

// At most this many messages of each kind are listed; one more line says how many were left out.
inline constexpr size_t kMessageLimit = 50;
// A line longer than this refuses the log.
inline constexpr size_t kLineLimit = 4096;

Verdict Validate(const Upload& upload, const ContestWindow& window, const ValidationContext& context);

}  // namespace vdx::robot
