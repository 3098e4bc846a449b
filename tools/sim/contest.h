#pragma once
// A simulated contest: stations, the QSOs they made (events, each seen from both sides), the
// errors injected into what each side logged, and the lines of the logs that were sent.
//
// Each event is one real QSO between two stations, on one band and mode at one minute. A pair of
// stations works each band and mode once (a second time only as an injected dupe), so every
// logged line can be told from its event alone. An event carries at most one error:
//   Drop      one side did not log it (the other side's line is not in the partner's log)
//   BustCall  one side logged the other's callsign one edit wrong (a CW confusion, a letter
//             dropped or added, two letters swapped; one in ten two such edits), never a
//             callsign that exists unless that station was not worked in the slot
//   DoubleBust each side logged the other's callsign one edit wrong
//   BustExch  one side logged the exchange wrong
//   WrongBand one side logged it on a band the pair works on nowhere else in that mode
//   Dupe      the event repeats an earlier, error-free event of the same pair, band and mode;
//             in one of five, one side busted the callsign of the repeat (Bust)
//   OutOfPeriod the event lies outside the contest period
//   BothWrongBand both sides logged it on the same band, one the pair works on nowhere else in
//             that mode (no error for the check: both logs agree)
// On top, a sent log's clock may be off by minutes, an hour or hours, or its date by a day or a
// year, and each side's minute may lag the other's by one; a domestic log may say it sent another
// oblast than it did, and a log may be renumbered after a QSO was deleted (the later lines' sent
// serials one less than sent); a side may log a portable station's callsign without its /P (Plain),
// which is no error; and some stations have callsigns one letter from another's (a pile-up of
// similar calls).
//
// The entries as the organisers receive them (each behind an option, off by default): logs sent
// two or three times (the earlier files hold some of the lines), checklogs, logs written as ADIF,
// and headers with power, assisted and transmitter categories.
#include <cstdint>
#include <string>
#include <vector>

#include "stations.h"

namespace vdx::sim {

enum class Shape {
  Contest,  // the default: a contest of --stations stations
  Pair,     // two stations with --qsos QSOs on one band
  Star,     // --stations stations that all worked one more station, each on a few bands
  Edit,     // a contest whose callsigns are all close: each has many others one edit away
};

struct Options {
  std::uint64_t Seed = 1;
  Shape Kind = Shape::Contest;
  int Stations = 3000;
  double MeanQsos = 200;   // mean activity of a station
  double LogShare = 0.67;  // share of the stations that send a log
  double DomesticShare = 0.3;
  double Errors = 1.0;  // scale of every error rate
  bool Digi = false;
  int PairQsos = 100000;
  // The entries, from a random stream of their own (so that the rest of a seed's contest stays
  // as it was): a rate per QSO (times Errors) of a wrong band on both sides; shares of the sent
  // logs that were sent earlier too, that are checklogs, that are written as ADIF; and whether
  // headers give power, assisted and transmitter.
  double BothWrongBand = 0;
  double Resubmitted = 0;
  double Checklogs = 0;
  double Adif = 0;
  bool PowerCategories = false;
};

enum class Fault : std::uint8_t {
  None,
  Drop,
  BustCall,
  BustExch,
  WrongBand,
  Dupe,
  OutOfPeriod,
  DoubleBust,
  BothWrongBand
};

struct Event {
  int Station[2];
  int Minute;  // real time, minutes from the period's start
  std::int8_t Band, Mode;
  Fault Kind = Fault::None;
  std::int8_t Side = 0;  // the side that erred
  std::int8_t Jitter[2] = {0, 0};
  std::int8_t LoggedBand = -1;  // WrongBand: the band Side logged; BothWrongBand: both sides
  int Khz = 0, WrongKhz = 0;
  int Serial[2] = {0, 0};          // each side's sent serial number
  std::string Bust;                // BustCall, Dupe: the callsign Side logged; BustExch: the exchange
  std::string OtherBust;           // DoubleBust: the callsign the other side logged
  bool Plain[2] = {false, false};  // the side logged its portable partner's callsign without /P
  int Line[2] = {0, 0};            // each side's line in its log; 0: not logged or no log
};

struct Contest {
  Options Opt;
  std::vector<Station> Stations;
  std::vector<Event> Events;
  // Each sent log's lines, as (event, side), in the order written.
  std::vector<std::vector<std::pair<int, int>>> Logs;  // by station
  // The files a station sent before its log, oldest first: each one's lines as (event, side), a
  // part of the log's.
  struct EarlierFile {
    int ReceivedAt = 0;  // minutes after the period's end, before the log's own
    std::vector<std::pair<int, int>> Lines;
  };
  std::vector<std::vector<EarlierFile>> Earlier;  // by station
};

// Lines of a log before its first QSO line (an ADIF log's header has as many, <EOH> the last).
inline constexpr int HeaderLines = 7;
// With power, assisted and transmitter in the headers.
inline int HeaderLinesOf(const Options& o) { return HeaderLines + (o.PowerCategories ? 3 : 0); }

// The contest period: 24 hours from 12:00 UTC on this day.
inline constexpr int PeriodYear = 2026, PeriodMonth = 3, PeriodDay = 21;
inline constexpr int PeriodMinutes = 24 * 60;

// Makes the contest (no files yet). cty and dom: the texts of cty.dat and the domestic list.
Contest Simulate(const Options& o, CallMaker& calls);

// "yyyy-mm-dd" and "hhmm" of a minute from the period's start (negative: before it).
std::string DateOf(int minute);
std::string TimeOf(int minute);
// "yyyy-mm-ddThh:mm": the period's start is PeriodText(0), its end (the first minute after it)
// PeriodText(PeriodMinutes), as `vondrel-score check --period` takes them.
std::string PeriodText(int minute);
// What side s of the event sent as its exchange, what its log says it sent, and what it logged
// as received.
std::string SentExchange(const Contest& c, const Event& e, int side);
std::string LoggedSent(const Contest& c, const Event& e, int side);
std::string ReceivedExchange(const Contest& c, const Event& e, int side);
// The callsign side s logged for its partner.
std::string LoggedCall(const Contest& c, const Event& e, int side);
int LoggedBand(const Event& e, int side);
int LoggedKhz(const Event& e, int side);
bool Logged(const Contest& c, const Event& e, int side);

}  // namespace vdx::sim
