#pragma once
// Every log of a contest, read once into one compact store: per QSO line a handful of integers
// (the worked callsign, band and mode, exchanges, time), the texts interned in tables. The
// check writes its findings into the same records.
//
// A line costs sizeof(CheckQso) (36 bytes) plus 20 bytes of the indexes the check builds,
// whatever its texts; the tables hold each distinct text once.
#include <climits>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "check/entry_category.h"
#include "check/status.h"
#include "check/text_interner.h"
#include "logs/log_record.h"
#include "scoring/contest_rules.h"

namespace vdx::check {

inline constexpr std::int32_t kNoTime = INT32_MIN;
inline constexpr std::uint16_t kNoOblast = UINT16_MAX;

// One QSO line. What the log says, then what the check found.
struct CheckQso {
  std::int32_t time = kNoTime;  // minutes since 1970-01-01 00:00 UTC as logged; kNoTime when unreadable
  std::uint32_t line = 0;       // 1-based line of the file
  std::uint32_t call = 0;       // the worked callsign (Calls)
  std::uint32_t bandMode = 0;   // (BandModes)
  std::uint32_t received = 0;   // the exchange received (Exchanges)
  std::uint32_t sent = 0;       // the exchange sent (Exchanges)
  // The QSO of the other log that this one was matched with; for a nil QSO the other log's QSO
  // of that time on another band or mode, when it has one.
  std::uint32_t partner = kNone;
  // busted_call: the right callsign (Calls); busted_exch: the exchange sent; nil: the callsign of
  // the log that lacks it (a portable form of the one logged, too); dupe: the line it repeats.
  std::uint32_t correct = kNone;
  Status status = Status::Ok;
  std::uint8_t flags = 0;  // the check's working marks
  // The oblast code of the received report as the scorer scores it (Oblasts), kNoOblast for none.
  // The report is the file record's, the oblast code moved to its end by the reader; the contest
  // core reads nothing else of a report, so the code alone gives the scorer's figures.
  std::uint16_t oblast = kNoOblast;
};
static_assert(sizeof(CheckQso) == 36, "a line's cost, as the header says");

// How the log in force among several of one callsign was told: the one received last counts.
enum class ReceivedBy : std::uint8_t {
  Added,         // the order the logs were added in
  Modification,  // the files' modification times (a tie by the path's name)
  OrderList,     // the organisers' list of the files as received
};

// What the check says about an entry as a whole: it changes no figure.
enum class EntryWarningKind : std::uint8_t {
  OtherContest,  // the header's CONTEST: names another contest
  ClaimedScore,  // the header's CLAIMED-SCORE is not the score the log claims by the rules
  BandOfEntry,   // a single-band entry with QSO lines on other bands
  ModeOfEntry,   // a single-mode entry with QSO lines in other modes
};

struct EntryWarning {
  EntryWarningKind Kind;
  Text What;  // one sentence, naming both sides
};

struct CheckLog {
  Text Call;  // upper-cased; the file's name when the log has no callsign
  std::uint32_t CallId = 0;
  Text File;
  Text Category;  // what the log is ranked in: EntryCategory::Name
  EntryCategory Entry;
  bool Checklog = false;  // matched like any log, never ranked
  // Its QSO lines in ContestLogs::Qsos, in file order, the struck ones (Status::Struck) among them.
  std::uint32_t First = 0, Count = 0;
  std::uint32_t Struck = 0;                                 // how many of them are struck
  std::uint32_t Claimed() const { return Count - Struck; }  // the QSO lines it claims
  bool Superseded = false;                                  // a log of the same callsign received later replaced it
  std::uint32_t SupersededBy = kNone;                       // that log (index into ContestLogs::Logs)
  ReceivedBy SupersededHow = ReceivedBy::Added;
  std::vector<std::uint32_t> Replaces;  // of a log in force: the logs it superseded, in the order added
  Text ContestTag, ClaimedTag;          // the header's CONTEST: and CLAIMED-SCORE:, as given
  std::vector<EntryWarning> Warnings;   // filled by WarnEntries
};

struct BandMode {
  std::uint32_t Band, Mode;  // Bands, Modes
};

class ContestLogs {
 public:
  // Adds a log read from a file and fitted to what the host holds (logs::KeepWhatTheHostHolds), as
  // the scorer reads it, in the category named (its words as CategoryOfWords reads them). A log
  // with a callsign already added replaces the earlier one (which is kept, superseded, and whose
  // file is returned); otherwise returns empty.
  Text Add(const Text& call, const Text& file, const Text& category, const logs::LogRead& read);
  // Makes `log` the one in force for its callsign, every other log of that callsign superseded by
  // it, told so by `how`.
  void PutInForce(std::uint32_t log, ReceivedBy how);

  // The exchange as compared: trimmed and upper-cased, a serial number without leading zeros.
  static Text NormaliseExchange(std::string_view exchange);

  // The contest whose domestic code a received report is read for; never null.
  const ContestRules* Rules = &VondrelDx();
  std::vector<CheckQso> Qsos;
  std::vector<CheckLog> Logs;  // in the order added, superseded ones included
  TextInterner Calls, Exchanges, Bands, Modes, Oblasts;
  std::vector<BandMode> BandModes;

  // The log (index into Logs) sent under a callsign, or kNone.
  std::uint32_t LogOfCall(std::uint32_t call) const { return call < logOfCall_.size() ? logOfCall_[call] : kNone; }
  std::string_view BandText(const CheckQso& q) const { return Bands[BandModes[q.bandMode].Band]; }
  std::string_view ModeText(const CheckQso& q) const { return Modes[BandModes[q.bandMode].Mode]; }
  // The received report as the contest core scores it: its oblast code, or empty.
  std::string_view ScoredReport(const CheckQso& q) const {
    return q.oblast == kNoOblast ? std::string_view() : Oblasts[q.oblast];
  }

 private:
  std::uint32_t BandModeId(std::string_view band, std::string_view mode);
  std::uint32_t ExchangeId(std::string_view exchange);
  std::uint16_t OblastId(std::string_view report);
  std::vector<std::uint32_t> logOfCall_;
  std::unordered_map<std::uint64_t, std::uint32_t> bandModeIds_;  // band << 32 | mode -> id
};

// Minutes since 1970-01-01 00:00 UTC of a date YYYY-MM-DD (or YYYYMMDD) and a time HHMM (or
// HH:MM); kNoTime when either is no such text.
std::int32_t MinutesOf(std::string_view date, std::string_view time);
// "YYYY-MM-DD HHMM" of a minute count; empty for kNoTime.
Text MinuteText(std::int32_t minutes);
// The same appended to out, the date's text kept from the call before when the day is the same
// (a log's lines come day by day).
class MinuteWriter {
 public:
  void Append(Text& out, std::int32_t minutes);

 private:
  long long day_ = LLONG_MIN;
  char date_[16] = {};
};
// "HHMM" of a minute count.
Text ClockText(std::int32_t minutes);

}  // namespace vdx::check
