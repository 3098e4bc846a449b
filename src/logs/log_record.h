#pragma once
// What the log readers hand on: one record per QSO in file order, and for each record they could
// not use one skip naming its line and why. Readers take the file's bytes and never touch a file,
// so a fuzzer or a test feeds them any bytes at all.
#include <string>
#include <vector>

#include "base/text.h"
#include "logs/warnings.h"

namespace vdx::logs {

// One QSO as a log file (ADIF, Cabrillo) holds it.
struct FileQso {
  int Line = 0;         // 1-based line of the file where the record begins
  Text CallSign;        // trimmed and upper-cased
  Text Band;            // "1.8" ... "28", or the text of another band or frequency in MHz
  Text Mode;            // "CW", "SSB", "RTTY", "FM", or the logged mode upper-cased
  Text ReportReceived;  // received report and exchange joined by one blank: "599 UR05"
  // Kept for writing the log again (Cabrillo); none of them changes a figure.
  long long FrequencyHz = 0;  // the logged frequency; 0 when the log has none
  Text Date;                  // YYYY-MM-DD, or empty
  Text Time;                  // HHMM, or empty
  Text RstSent, ExchangeSent;
  Text RstReceived, ExchangeReceived;
};

struct LogSkip {
  int Line = 0;
  Text Reason;  // "no callsign", "no band", ...
};

// A note about the file that changes no figure (for instance a last record with no <EOR>).
struct LogNote {
  int Line = 0;
  WarningCode Code{};  // notes are counted by code
  Text Example;
};

// A line of a Cabrillo log's header (the TAG: value lines before its first QSO line): the tag
// upper-cased and trimmed, the value trimmed.
struct HeaderTag {
  int Line = 0;
  Text Tag;
  Text Value;
};

struct LogRead {
  std::vector<FileQso> Qsos;
  // A Cabrillo log's X-QSO: lines, read as QSO lines are: QSOs the operator struck out, which
  // count nothing for the log but are QSOs its partners made (the contest check matches them).
  // A struck line that cannot be read is dropped with no skip.
  std::vector<FileQso> StruckQsos;
  std::vector<LogSkip> Skipped;
  std::vector<LogNote> Notes;
  Text OwnCall;                   // the own station as the file gives it, trimmed and upper-cased
  std::vector<HeaderTag> Header;  // in file order; none for a log without a header (ADIF)

  // The value of the header's last line with the tag (upper-case), or the empty text.
  std::string_view HeaderValue(std::string_view tag) const;
};

// Brings a record to what the host's record (and a log table read back) holds: every text cut
// after 255 characters, as a short string slot cuts it. False, with `why` naming the text, for a
// record with a NUL byte in a text: a database driver cuts a text at its NUL when reading it back,
// so such a record is skipped on every way to the plug-in.
bool AsTheHostHoldsIt(FileQso& q, Text& why);
// Every record of the log brought to what the host holds; one it cannot hold becomes a skip, and
// the skips stay in line order.
void KeepWhatTheHostHolds(LogRead& log);

}  // namespace vdx::logs
