// The contest check on small contests of real Cabrillo files, read from a temp folder with
// Debian's cty.dat: one case per rule, each line's status (and the right callsign or exchange)
// against what the rule says, the clock offsets found, and the checked score against a count
// by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "check/contest_check.h"
#include "check/contest_logs.h"
#include "check/log_file.h"
#include "logs/cty_file.h"
#include "sqlite_fixture.h"

namespace vdx::check {
namespace {

namespace fs = std::filesystem;

const logs::CtyDat& Cty() {
  static const logs::CtyDat cty = logs::LoadCty(logs::FindDefaultCty());
  return cty;
}

struct Qso {
  std::string freq, mode, time, sent, call, rcvd;
  std::string date = "2026-12-19";
  bool struck = false;  // an X-QSO: line
};
struct Log {
  std::string call;
  std::vector<Qso> qsos;
};
struct Expect {
  std::string log;
  int qso;  // 1-based, in the log's order
  Status status;
  // The right callsign or exchange, where the status has one; of a nil the callsign of the log
  // that lacks it, of a dupe the QSO number of the line it repeats, where given.
  std::string correct = "";
};
struct Case {
  std::string name;
  std::vector<Log> logs;
  std::vector<Expect> expect;
  std::map<std::string, int> offsets = {};
  CheckOptions options = {};
  // What the results say about a faulty log: the exchange its partners decided, its lines (QSO
  // numbers) whose sent field cost a partner nothing, its review reasons.
  struct Faulty {
    std::string decided = "";  // empty: none decided
    std::vector<int> caused = {};
    int review = 0;
  };
  std::map<std::string, Faulty> faulty = {};
};

constexpr int kHeaderLines = 5;  // the lines before a test log's first QSO line

using sqlitetest::TempFolder;

std::string CabrilloOf(const Log& log) {
  std::string s = "START-OF-LOG: 3.0\nCALLSIGN: " + log.call +
                  "\nCATEGORY-OPERATOR: SINGLE-OP\nCATEGORY-BAND: ALL\nCATEGORY-MODE: MIXED\n";
  for (const Qso& q : log.qsos)
    s += (q.struck ? "X-QSO: " : "QSO: ") + q.freq + " " + q.mode + " " + q.date + " " + q.time + " " + log.call +
         " 599 " + q.sent + " " + q.call + " 599 " + q.rcvd + "\n";
  return s + "END-OF-LOG:\n";
}

struct Checked {
  ContestLogs logs;
  CheckResult result;
  std::map<std::string, std::uint32_t> byCall;  // the log of each callsign
  const CheckQso& Line(const std::string& call, int qso) const {
    return logs.Qsos[logs.Logs[byCall.at(call)].First + static_cast<std::uint32_t>(qso - 1)];
  }
};

Checked CheckLogs(const std::vector<Log>& logs, const CheckOptions& options) {
  TempFolder folder;
  Checked out;
  for (const Log& l : logs) {
    std::string name = l.call;
    std::replace(name.begin(), name.end(), '/', '_');
    const fs::path file = folder.Path() / (name + ".log");
    std::ofstream(file, std::ios::binary) << CabrilloOf(l);
    const SubmittedLog read = ReadSubmittedLog(file.string());
    out.byCall[read.Call] = static_cast<std::uint32_t>(out.logs.Logs.size());
    out.logs.Add(read.Call, file.string(), read.Category, read.Read);
  }
  out.result = CheckContest(out.logs, Cty(), options);
  return out;
}

// UT0ZZ (UR, sends an oblast) and DL stations (send serial numbers).
const std::vector<Case> kCases = {
    {"confirmed both ways",
     {{"UT0ZZ", {{"14025", "CW", "1200", "UR05", "DL1ZZZ", "001"}}},
      {"DL1ZZZ", {{"14025", "CW", "1201", "001", "UT0ZZ", "UR05"}}}},
     {{"UT0ZZ", 1, Status::Ok}, {"DL1ZZZ", 1, Status::Ok}}},
    {"a repeat on the same band and mode is a dupe, on another mode it is not",
     {{"UT0ZZ",
       {{"14025", "CW", "1200", "UR05", "DL1ZZZ", "001"},
        {"14025", "CW", "1230", "UR05", "DL1ZZZ", "002"},
        {"14200", "PH", "1300", "UR05", "DL1ZZZ", "003"}}},
      {"DL1ZZZ",
       {{"14025", "CW", "1200", "001", "UT0ZZ", "UR05"},
        {"14025", "CW", "1230", "002", "UT0ZZ", "UR05"},
        {"14200", "PH", "1300", "003", "UT0ZZ", "UR05"}}}},
     {{"UT0ZZ", 1, Status::Ok}, {"UT0ZZ", 2, Status::Dupe}, {"UT0ZZ", 3, Status::Ok}, {"DL1ZZZ", 2, Status::Dupe}}},
    {"a serial number received wrong; leading zeros are no difference",
     {{"UT0ZZ", {{"14025", "CW", "1200", "UR05", "DL1ZZZ", "017"}}},
      {"DL1ZZZ", {{"14025", "CW", "1200", "0071", "UT0ZZ", "UR05"}}},
      {"UT1ZZ", {{"14025", "CW", "1210", "UR07", "DL1ZZZ", "002"}}},
      {"DL2ZZZ", {{"7025", "CW", "1210", "002", "UT1ZZ", "UR07"}}}},
     {{"UT0ZZ", 1, Status::BustedExch, "71"}, {"DL1ZZZ", 1, Status::Ok}, {"DL2ZZZ", 1, Status::Nil}}},
    {"an oblast code received wrong from a UR station with a log",
     {{"UT0ZZ", {{"14025", "CW", "1200", "UR05", "DL1ZZZ", "001"}}},
      {"DL1ZZZ", {{"14025", "CW", "1200", "001", "UT0ZZ", "UR15"}}}},
     {{"UT0ZZ", 1, Status::Ok}, {"DL1ZZZ", 1, Status::BustedExch, "UR05"}}},
    {"a UR station with no log: three other logs received UR05, one UR12",
     {{"DL1ZZZ", {{"14025", "CW", "1200", "001", "UR5AB", "UR12"}}},
      {"DL2ZZZ", {{"14025", "CW", "1210", "001", "UR5AB", "UR05"}}},
      {"DL3ZZZ", {{"14025", "CW", "1220", "001", "UR5AB", "UR05"}}},
      {"DL4ZZZ", {{"14025", "CW", "1230", "001", "UR5AB", "UR05"}}}},
     {{"DL1ZZZ", 1, Status::BustedExch, "UR05"}, {"DL2ZZZ", 1, Status::Unverified}, {"DL4ZZZ", 1, Status::Unverified}}},
    {"a UR station with no log: two other logs are no clear majority",
     {{"DL1ZZZ", {{"14025", "CW", "1200", "001", "UR5AB", "UR12"}}},
      {"DL2ZZZ", {{"14025", "CW", "1210", "001", "UR5AB", "UR05"}}},
      {"DL3ZZZ", {{"14025", "CW", "1220", "001", "UR5AB", "UR05"}}}},
     {{"DL1ZZZ", 1, Status::Unverified}, {"DL2ZZZ", 1, Status::Unverified}}},
    {"busted calls: a character replaced, dropped, added",
     {{"UT0ZZ",
       {{"14025", "CW", "1200", "UR05", "DL1ABX", "001"},
        {"14025", "CW", "1210", "UR05", "DL1AC", "001"},
        {"14025", "CW", "1220", "UR05", "DL1ABDE", "001"}}},
      {"DL1ABC", {{"14025", "CW", "1200", "001", "UT0ZZ", "UR05"}}},
      {"DL1ADC", {{"14025", "CW", "1210", "001", "UT0ZZ", "UR05"}}},
      {"DL1ABD", {{"14025", "CW", "1220", "001", "UT0ZZ", "UR05"}}}},
     {{"UT0ZZ", 1, Status::BustedCall, "DL1ABC"},
      {"UT0ZZ", 2, Status::BustedCall, "DL1ADC"},
      {"UT0ZZ", 3, Status::BustedCall, "DL1ABD"},
      {"DL1ABC", 1, Status::Ok},
      {"DL1ADC", 1, Status::Ok},
      {"DL1ABD", 1, Status::Ok}}},
    {"the other log busted our callsign: ours stands, theirs is busted",
     {{"UT0ZZ", {{"14025", "CW", "1200", "UR05", "DL1ZZZ", "001"}}},
      {"DL1ZZZ", {{"14025", "CW", "1200", "001", "UT0ZS", "UR05"}}}},
     {{"UT0ZZ", 1, Status::Ok}, {"DL1ZZZ", 1, Status::BustedCall, "UT0ZZ"}}},
    {"two calls one edit from ours in the minute: the exchanges tell which was the QSO with us",
     {{"UT0ZZ", {{"14025", "CW", "1200", "UR05", "DL1ZZZ", "005"}}},
      {"DL1ZZZ", {{"14025", "CW", "1200", "004", "UT0ZY", "UR09"}, {"14025", "CW", "1201", "005", "UT0ZX", "UR05"}}}},
     {{"UT0ZZ", 1, Status::Ok}, {"DL1ZZZ", 1, Status::Unique}, {"DL1ZZZ", 2, Status::BustedCall, "UT0ZZ"}}},
    {"a busted call onto a station that sent a log of its own",
     {{"UT0ZZ", {{"14025", "CW", "1200", "UR05", "DL1ABX", "001"}}},
      {"DL1ABC", {{"14025", "CW", "1200", "001", "UT0ZZ", "UR05"}}},
      {"DL1ABX", {{"7025", "CW", "1500", "001", "UT1ZZ", "UR07"}}}},
     {{"UT0ZZ", 1, Status::BustedCall, "DL1ABC"}, {"DL1ABC", 1, Status::Ok}}},
    {"a call two edits away, in the minute and both exchanges agreeing, is a busted call; three are none",
     {{"UT0ZZ", {{"14025", "CW", "1200", "UR05", "DL1AXX", "001"}, {"7025", "CW", "1300", "UR05", "DL1XXX", "002"}}},
      {"DL1ABC", {{"14025", "CW", "1200", "001", "UT0ZZ", "UR05"}, {"7025", "CW", "1300", "002", "UT0ZZ", "UR05"}}}},
     {{"UT0ZZ", 1, Status::BustedCall, "DL1ABC"},
      {"UT0ZZ", 2, Status::Unique},
      {"DL1ABC", 1, Status::Ok},
      {"DL1ABC", 2, Status::Nil}}},
    {"two letters swapped is one edit",
     {{"UT0ZZ", {{"14025", "CW", "1200", "UR05", "DL1BAC", "001"}}},
      {"DL1ABC", {{"14025", "CW", "1200", "001", "UT0ZZ", "UR05"}}}},
     {{"UT0ZZ", 1, Status::BustedCall, "DL1ABC"}, {"DL1ABC", 1, Status::Ok}}},
    {"a double bust: each side busted the other's callsign, both lines are busted",
     {{"UT0ZZ", {{"14025", "CW", "1200", "UR05", "DL1ABX", "001"}}},
      {"DL1ABC", {{"14025", "CW", "1200", "001", "UT0ZX", "UR05"}}}},
     {{"UT0ZZ", 1, Status::BustedCall, "DL1ABC"}, {"DL1ABC", 1, Status::BustedCall, "UT0ZZ"}}},
    {"a run logs two similar calls as one: each line pairs with the station really worked",
     {{"UT0ZZ", {{"14025", "CW", "1200", "UR05", "DL1ABD", "001"}, {"14025", "CW", "1203", "UR05", "DL1ABD", "007"}}},
      {"DL1ABC", {{"14025", "CW", "1200", "001", "UT0ZZ", "UR05"}}},
      {"DL1ABD", {{"14025", "CW", "1203", "007", "UT0ZZ", "UR05"}}}},
     {{"UT0ZZ", 1, Status::BustedCall, "DL1ABC"},
      {"UT0ZZ", 2, Status::Ok},
      {"DL1ABC", 1, Status::Ok},
      {"DL1ABD", 1, Status::Ok}}},
    {"a busted line makes no dupe of the real QSO with the station it names",
     {{"UT0ZZ", {{"14025", "CW", "1200", "UR05", "DL1ABX", "001"}, {"14025", "CW", "1230", "UR05", "DL1ABX", "005"}}},
      {"DL1ABC", {{"14025", "CW", "1200", "001", "UT0ZZ", "UR05"}}},
      {"DL1ABX", {{"14025", "CW", "1230", "005", "UT0ZZ", "UR05"}}}},
     {{"UT0ZZ", 1, Status::BustedCall, "DL1ABC"}, {"UT0ZZ", 2, Status::Ok}, {"DL1ABX", 1, Status::Ok}}},
    {"a busted call with a wrong exchange on the other side: busted call and busted exchange",
     {{"UT0ZZ", {{"14025", "CW", "1200", "UR05", "DL1ABX", "004"}}},
      {"DL1ABC", {{"14025", "CW", "1201", "004", "UT0ZZ", "UR07"}}}},
     {{"UT0ZZ", 1, Status::BustedCall, "DL1ABC"}, {"DL1ABC", 1, Status::BustedExch, "UR05"}}},
    // DL1ABC's QSO is missing from UT0ZZ's log; UT0ZZ worked DL1ABD two minutes later and
    // copied its own number: DL1ABD is a known station, so the line is no bust of DL1ABC.
    {"a call one edit away with a wrong exchange is no bust where the call is a known station",
     {{"UT0ZZ", {{"14025", "CW", "1202", "UR05", "DL1ABD", "003"}, {"7025", "CW", "1300", "UR05", "DL1ABX", "003"}}},
      {"DL1ABC", {{"14025", "CW", "1200", "015", "UT0ZZ", "UR05"}, {"7025", "CW", "1300", "016", "UT0ZZ", "UR05"}}},
      {"DL2ZZZ", {{"14025", "CW", "1300", "001", "DL1ABD", "007"}}}},
     {{"UT0ZZ", 1, Status::Unverified},
      {"UT0ZZ", 2, Status::BustedCall, "DL1ABC"},
      {"DL1ABC", 1, Status::Nil},
      {"DL1ABC", 2, Status::Ok}}},
    {"the same where the call one edit away sent a log without the QSO: nil, no bust",
     {{"UT0ZZ", {{"14025", "CW", "1202", "UR05", "DL1ABD", "003"}}},
      {"DL1ABC", {{"14025", "CW", "1200", "015", "UT0ZZ", "UR05"}}},
      {"DL1ABD", {{"7025", "CW", "1300", "001", "UT1ZZ", "UR07"}}}},
     {{"UT0ZZ", 1, Status::Nil}, {"DL1ABC", 1, Status::Nil}}},
    // UT0ZZ's first line names DL1ABC a minute early with another number; its second, a minute
    // later, a call one edit away with DL1ABC's number in DL1ABC's minute: that is the QSO.
    {"of a right call with a wrong exchange and a busted call with the right one, the nearer minute wins",
     {{"UT0ZZ", {{"14200", "PH", "1153", "UR05", "DL1ABC", "027"}, {"14200", "PH", "1154", "UR05", "DL1ABX", "010"}}},
      {"DL1ABC", {{"14200", "PH", "1154", "010", "UT0ZZ", "UR05"}}}},
     {{"UT0ZZ", 1, Status::Nil}, {"UT0ZZ", 2, Status::BustedCall, "DL1ABC"}, {"DL1ABC", 1, Status::Ok}}},
    // UT0ZZ logged DL1ABC's call as DL1ABD's, then DL1ABD's as DL1AUD with a wrong number. Its
    // first line with DL1ABD's own line alone (right callsign, wrong number) would leave DL1ABC,
    // who copied all, without its QSO and UT0ZZ's second line counted as unique.
    {"a run's two slips in a row: each QSO pairs with the station worked, the run loses both lines",
     {{"UT0ZZ", {{"14025", "CW", "1200", "UR05", "DL1ABD", "001"}, {"14025", "CW", "1201", "UR05", "DL1AUD", "099"}}},
      {"DL1ABC", {{"14025", "CW", "1201", "001", "UT0ZZ", "UR05"}}},
      {"DL1ABD", {{"14025", "CW", "1201", "007", "UT0ZZ", "UR05"}}}},
     {{"UT0ZZ", 1, Status::BustedCall, "DL1ABC"},
      {"UT0ZZ", 2, Status::BustedCall, "DL1ABD"},
      {"DL1ABC", 1, Status::Ok},
      {"DL1ABD", 1, Status::Ok}}},
    // DL1ABC logged UT0ZZ on 7 MHz, with the number UT0ZZ copied on 14 MHz; its 14 MHz line of
    // that minute is UT0ZY with another number: a QSO of its own, not UT0ZZ's busted.
    {"a QSO logged on the wrong band is no busted call of a similar call on the right one",
     {{"UT0ZZ", {{"14025", "CW", "1200", "UR05", "DL1ABC", "082"}}},
      {"DL1ABC", {{"14025", "CW", "1200", "081", "UT0ZY", "UR05"}, {"7025", "CW", "1200", "082", "UT0ZZ", "UR05"}}}},
     {{"UT0ZZ", 1, Status::Nil}, {"DL1ABC", 1, Status::Unique}, {"DL1ABC", 2, Status::Nil}}},
    // Three minutes apart in a run of similar calls, a callsign and a number both wrong are two
    // QSOs: DL1ABC's is not in UT0ZZ's log. Two minutes apart they are one, busted.
    {"a busted call with a wrong exchange is believed within two minutes only",
     {{"UT0ZZ", {{"14025", "CW", "1203", "UR05", "DL1ABX", "009"}, {"7025", "CW", "1302", "UR05", "DL1ABX", "019"}}},
      {"DL1ABC", {{"14025", "CW", "1200", "001", "UT0ZZ", "UR05"}, {"7025", "CW", "1300", "011", "UT0ZZ", "UR05"}}}},
     {{"UT0ZZ", 1, Status::Unique},
      {"DL1ABC", 1, Status::Nil},
      {"UT0ZZ", 2, Status::BustedCall, "DL1ABC"},
      {"DL1ABC", 2, Status::Ok}}},
    {"a busted call against the partner's dupe line",
     {{"UT0ZZ", {{"14025", "CW", "1200", "UR05", "DL1ABC", "001"}, {"14025", "CW", "1300", "UR05", "DL1ABX", "009"}}},
      {"DL1ABC", {{"14025", "CW", "1200", "001", "UT0ZZ", "UR05"}, {"14025", "CW", "1300", "009", "UT0ZZ", "UR05"}}}},
     {{"UT0ZZ", 1, Status::Ok},
      {"UT0ZZ", 2, Status::BustedCall, "DL1ABC"},
      {"DL1ABC", 1, Status::Ok},
      {"DL1ABC", 2, Status::Dupe}}},
    {"a portable station's log: its call logged with or without /P, the same country, is one station",
     {{"UT0ZZ/P",
       {{"14025", "CW", "1200", "UR05", "DL1ZZZ", "001"},
        {"14025", "CW", "1210", "UR05", "DL2ZZZ", "001"},
        {"7025", "CW", "1220", "UR05", "DL2ZZZ", "002"}}},
      {"DL1ZZZ", {{"14025", "CW", "1200", "001", "UT0ZZ", "UR05"}}},
      {"DL2ZZZ",
       {{"14025", "CW", "1210", "001", "UT0ZZ/P", "UR05"},
        {"7025", "CW", "1220", "002", "UT0ZZ", "UR05"},
        {"7025", "CW", "1230", "003", "UT0ZZ/P", "UR05"}}}},
     {{"UT0ZZ/P", 1, Status::Ok},
      {"UT0ZZ/P", 2, Status::Ok},
      {"UT0ZZ/P", 3, Status::Ok},
      {"DL1ZZZ", 1, Status::Ok},
      {"DL2ZZZ", 1, Status::Ok},
      {"DL2ZZZ", 2, Status::Ok},
      {"DL2ZZZ", 3, Status::Dupe}}},
    // UT0ZZ's 1200 line with DL1ZZZ is not in DL1ZZZ's log, which holds the 1300 one: that is
    // the QSO. DL2ZZZ logged UT0ZZ/P as UT0ZZ, then UT0ZZ/P again; UT0ZZ/P's log lacks one of its
    // QSOs. DL3ZZZ's file is out of time order: its first QSO in time is the QSO.
    {"a dupe repeats the QSO that counts: the line matched, else the first in time, under any portable form",
     {{"UT0ZZ/P",
       {{"14025", "CW", "1200", "UR05", "DL1ZZZ", "001"},
        {"14025", "CW", "1300", "UR05", "DL1ZZZ", "002"},
        {"7025", "CW", "1220", "UR05", "DL2ZZZ", "003"}}},
      {"DL1ZZZ", {{"14025", "CW", "1300", "002", "UT0ZZ", "UR05"}}},
      {"DL2ZZZ",
       {{"7025", "CW", "1220", "002", "UT0ZZ", "UR05"},
        {"7025", "CW", "1230", "003", "UT0ZZ/P", "UR05"},
        {"14025", "CW", "1400", "004", "UT0ZZ", "UR05"}}},
      {"DL3ZZZ", {{"3525", "CW", "1330", "002", "OK1XY", "005"}, {"3525", "CW", "1310", "001", "OK1XY", "004"}}}},
     {{"UT0ZZ/P", 1, Status::Dupe, "2"},
      {"UT0ZZ/P", 2, Status::Ok},
      {"DL2ZZZ", 1, Status::Ok},
      {"DL2ZZZ", 2, Status::Dupe, "1"},
      {"DL2ZZZ", 3, Status::Nil, "UT0ZZ/P"},
      {"DL3ZZZ", 1, Status::Dupe, "2"},
      {"DL3ZZZ", 2, Status::Unique}}},
    // UT0ZZ struck out its QSOs with DL2ZZZ (busted, too) and DL3ZZZ, and logged DL4ZZZ twice,
    // once struck out; DL1ZZZ struck out its QSO with UT0ZZ.
    {"an X-QSO line counts nothing for its log, is no dupe nor makes one, and its partner keeps the QSO",
     {{"UT0ZZ",
       {{"14025", "CW", "1200", "UR05", "DL1ZZZ", "001"},
        {"14025", "CW", "1210", "UR05", "DL2ZZX", "001", "2026-12-19", true},
        {"14025", "CW", "1220", "UR05", "DL3ZZZ", "001", "2026-12-19", true},
        {"14025", "CW", "1230", "UR05", "DL3ZZZ", "002"},
        {"14025", "CW", "1240", "UR05", "DL4ZZZ", "001", "2026-12-19", true},
        {"14025", "CW", "1240", "UR05", "DL4ZZZ", "001"}}},
      {"DL1ZZZ", {{"14025", "CW", "1200", "001", "UT0ZZ", "UR05", "2026-12-19", true}}},
      {"DL2ZZZ", {{"14025", "CW", "1210", "001", "UT0ZZ", "UR05"}}},
      {"DL3ZZZ", {{"14025", "CW", "1220", "001", "UT0ZZ", "UR05"}, {"14025", "CW", "1230", "002", "UT0ZZ", "UR05"}}},
      {"DL4ZZZ", {{"14025", "CW", "1240", "001", "UT0ZZ", "UR05"}}}},
     {{"UT0ZZ", 1, Status::Ok},
      {"UT0ZZ", 2, Status::Struck},
      {"UT0ZZ", 3, Status::Struck},
      {"UT0ZZ", 4, Status::Ok},
      {"UT0ZZ", 5, Status::Struck},
      {"UT0ZZ", 6, Status::Ok},
      {"DL1ZZZ", 1, Status::Struck},
      {"DL2ZZZ", 1, Status::Ok},
      {"DL3ZZZ", 1, Status::Ok},
      {"DL3ZZZ", 2, Status::Dupe, "1"},
      {"DL4ZZZ", 1, Status::Ok}}},
    {"a prefix of another country makes another station",
     {{"DL/UT0ZZ", {{"14025", "CW", "1200", "001", "DL1ZZZ", "001"}}},
      {"DL1ZZZ", {{"14025", "CW", "1200", "001", "UT0ZZ", "001"}}}},
     {{"DL/UT0ZZ", 1, Status::Nil}, {"DL1ZZZ", 1, Status::Unique}}},
    {"not in the other log",
     {{"UT0ZZ", {{"14025", "CW", "1200", "UR05", "DL1ZZZ", "001"}}},
      {"DL1ZZZ", {{"7025", "CW", "1500", "001", "UT1ZZ", "UR07"}}}},
     {{"UT0ZZ", 1, Status::Nil}}},
    {"the other log has it on another band, or another mode: nil in both",
     {{"UT0ZZ", {{"14025", "CW", "1200", "UR05", "DL1ZZZ", "001"}, {"7025", "CW", "1300", "UR05", "DL2ZZZ", "001"}}},
      {"DL1ZZZ", {{"21025", "CW", "1200", "001", "UT0ZZ", "UR05"}}},
      {"DL2ZZZ", {{"7050", "PH", "1300", "001", "UT0ZZ", "UR05"}}}},
     {{"UT0ZZ", 1, Status::Nil}, {"UT0ZZ", 2, Status::Nil}, {"DL1ZZZ", 1, Status::Nil}, {"DL2ZZZ", 1, Status::Nil}}},
    {"outside the window is nil",
     {{"UT0ZZ", {{"14025", "CW", "1200", "UR05", "DL1ZZZ", "001"}}},
      {"DL1ZZZ", {{"14025", "CW", "1206", "001", "UT0ZZ", "UR05"}}}},
     {{"UT0ZZ", 1, Status::Nil}, {"DL1ZZZ", 1, Status::Nil}}},
    {"no log from the station: unverified when another log worked it, else unique",
     {{"UT0ZZ", {{"14025", "CW", "1200", "UR05", "OK1XY", "001"}, {"14025", "CW", "1210", "UR05", "OK2XY", "002"}}},
      {"DL1ZZZ", {{"14025", "CW", "1300", "001", "OK1XY", "003"}}}},
     {{"UT0ZZ", 1, Status::Unverified}, {"UT0ZZ", 2, Status::Unique}, {"DL1ZZZ", 1, Status::Unverified}}},
    {"out of the period (its first minute inside, the one after it out); a repeat inside the period is no dupe",
     {{"UT0ZZ",
       {{"14025", "CW", "1159", "UR05", "DL1ZZZ", "001"},
        {"14025", "CW", "1200", "UR05", "DL1ZZZ", "002"},
        {"14025", "CW", "1159", "UR05", "OK1XY", "003", "2026-12-20"},
        {"14025", "CW", "1200", "UR05", "OK2XY", "004", "2026-12-20"}}},
      {"DL1ZZZ", {{"14025", "CW", "1159", "001", "UT0ZZ", "UR05"}, {"14025", "CW", "1200", "002", "UT0ZZ", "UR05"}}}},
     {{"UT0ZZ", 1, Status::OutOfPeriod},
      {"UT0ZZ", 2, Status::Ok},
      {"UT0ZZ", 3, Status::Unique},
      {"UT0ZZ", 4, Status::OutOfPeriod},
      {"DL1ZZZ", 1, Status::OutOfPeriod}},
     {},
     {5, MinutesOf("2026-12-19", "1200"), MinutesOf("2026-12-20", "1200")}},
    {"a clock 10 minutes ahead is found from its partners and corrected",
     {{"UT0ZZ",
       {{"14025", "CW", "1210", "UR05", "DL1ZZZ", "001"},
        {"14025", "CW", "1220", "UR05", "DL2ZZZ", "001"},
        {"14025", "CW", "1230", "UR05", "DL3ZZZ", "001"}}},
      {"DL1ZZZ", {{"14025", "CW", "1200", "001", "UT0ZZ", "UR05"}}},
      {"DL2ZZZ", {{"14025", "CW", "1210", "001", "UT0ZZ", "UR05"}}},
      {"DL3ZZZ", {{"14025", "CW", "1221", "001", "UT0ZZ", "UR05"}}}},
     {{"UT0ZZ", 1, Status::Ok}, {"UT0ZZ", 3, Status::Ok}, {"DL1ZZZ", 1, Status::Ok}, {"DL3ZZZ", 1, Status::Ok}},
     {{"UT0ZZ", 10}, {"DL1ZZZ", 0}, {"DL2ZZZ", 0}, {"DL3ZZZ", 0}}},
    {"a clock an hour behind, across midnight",
     {{"UT0ZZ",
       {{"14025", "CW", "2300", "UR05", "DL1ZZZ", "001"},
        {"14025", "CW", "2330", "UR05", "DL2ZZZ", "001"},
        {"14025", "CW", "2345", "UR05", "DL3ZZZ", "001"}}},
      {"DL1ZZZ", {{"14025", "CW", "0000", "001", "UT0ZZ", "UR05", "2026-12-20"}}},
      {"DL2ZZZ", {{"14025", "CW", "0030", "001", "UT0ZZ", "UR05", "2026-12-20"}}},
      {"DL3ZZZ", {{"14025", "CW", "0045", "001", "UT0ZZ", "UR05", "2026-12-20"}}}},
     {{"UT0ZZ", 1, Status::Ok}, {"UT0ZZ", 2, Status::Ok}, {"UT0ZZ", 3, Status::Ok}, {"DL2ZZZ", 1, Status::Ok}},
     {{"UT0ZZ", -60}, {"DL1ZZZ", 0}}},
    {"a right clock is not blamed for the partner an hour ahead that it worked most",
     {{"UT0ZZ",
       {{"3525", "CW", "1200", "UR05", "DL1ZZZ", "001"},
        {"7025", "CW", "1210", "UR05", "DL1ZZZ", "002"},
        {"14025", "CW", "1220", "UR05", "DL1ZZZ", "003"},
        {"21025", "CW", "1230", "UR05", "DL1ZZZ", "004"},
        {"14025", "CW", "1300", "UR05", "DL2ZZZ", "001"},
        {"7025", "CW", "1310", "UR05", "DL2ZZZ", "002"}}},
      {"DL1ZZZ",
       {{"3525", "CW", "1300", "001", "UT0ZZ", "UR05"},
        {"7025", "CW", "1310", "002", "UT0ZZ", "UR05"},
        {"14025", "CW", "1320", "003", "UT0ZZ", "UR05"},
        {"21025", "CW", "1330", "004", "UT0ZZ", "UR05"}}},
      {"DL2ZZZ", {{"14025", "CW", "1300", "001", "UT0ZZ", "UR05"}, {"7025", "CW", "1310", "002", "UT0ZZ", "UR05"}}}},
     {{"UT0ZZ", 1, Status::Ok},
      {"UT0ZZ", 5, Status::Ok},
      {"UT0ZZ", 6, Status::Ok},
      {"DL1ZZZ", 4, Status::Ok},
      {"DL2ZZZ", 1, Status::Ok},
      {"DL2ZZZ", 2, Status::Ok}},
     {{"UT0ZZ", 0}, {"DL1ZZZ", 60}, {"DL2ZZZ", 0}}},
    {"a QSO of the other log matches at most one of ours",
     {{"UT0ZZ", {{"14025", "CW", "1200", "UR05", "DL1ABX", "001"}, {"14025", "CW", "1201", "UR05", "DL1ABY", "001"}}},
      {"DL1ABC", {{"14025", "CW", "1200", "001", "UT0ZZ", "UR05"}}}},
     {{"UT0ZZ", 1, Status::BustedCall, "DL1ABC"}, {"UT0ZZ", 2, Status::Unique}, {"DL1ABC", 1, Status::Ok}}},
    {"an exact match is taken before a busted call could be",
     {{"UT0ZZ", {{"14025", "CW", "1200", "UR05", "DL1ABC", "001"}, {"14025", "CW", "1201", "UR05", "DL1ABX", "002"}}},
      {"DL1ABC", {{"14025", "CW", "1201", "001", "UT0ZZ", "UR05"}}}},
     {{"UT0ZZ", 1, Status::Ok}, {"UT0ZZ", 2, Status::Unique}, {"DL1ABC", 1, Status::Ok}}},
    {"a UR log that says it sent UR10 where a clear majority of its partners copied UR05: UR05 is its exchange",
     {{"UT0ZZ",
       {{"14025", "CW", "1200", "UR10", "DL1ZZZ", "001"},
        {"14025", "CW", "1210", "UR10", "DL2ZZZ", "001"},
        {"14025", "CW", "1220", "UR10", "DL3ZZZ", "001"},
        {"14025", "CW", "1230", "UR10", "DL4ZZZ", "001"},
        {"14025", "CW", "1240", "UR10", "DL5ZZZ", "001"}}},
      {"DL1ZZZ", {{"14025", "CW", "1200", "001", "UT0ZZ", "UR05"}, {"7025", "CW", "1300", "002", "UT1ZZ", "UR05"}}},
      {"DL2ZZZ", {{"14025", "CW", "1210", "001", "UT0ZZ", "UR05"}, {"7025", "CW", "1310", "002", "UT1ZZ", "UR05"}}},
      {"DL3ZZZ", {{"14025", "CW", "1220", "001", "UT0ZZ", "UR05"}}},
      {"DL4ZZZ", {{"14025", "CW", "1230", "001", "UT0ZZ", "UR05"}}},
      {"DL5ZZZ", {{"14025", "CW", "1240", "001", "UT0ZZ", "UR12"}}},
      // Two partners are no clear majority: UT1ZZ's own UR10 holds.
      {"UT1ZZ", {{"7025", "CW", "1300", "UR10", "DL1ZZZ", "002"}, {"7025", "CW", "1310", "UR10", "DL2ZZZ", "002"}}}},
     {{"UT0ZZ", 1, Status::Ok},
      {"UT0ZZ", 5, Status::Ok},
      {"DL1ZZZ", 1, Status::Ok},
      {"DL4ZZZ", 1, Status::Ok},
      {"DL5ZZZ", 1, Status::BustedExch, "UR05"},
      {"DL1ZZZ", 2, Status::BustedExch, "UR10"},
      {"UT1ZZ", 1, Status::Ok}},
     {},
     {},
     {{"UT0ZZ", {"UR05", {1, 2, 3, 4}, kReviewExchange}}, {"UT1ZZ", {}}}},
    {"a log renumbered after a deleted QSO: the partners who copied the numbers sent keep their QSOs",
     // DL1ZZZ sent 001 to 010 and deleted the QSO of 004 (with UR5AD), its program numbering the
     // rest 004 to 009. UR5AG copied 006 for the 007 sent: the log's number, but not the one sent.
     {{"DL1ZZZ",
       {{"14025", "CW", "1200", "001", "UR5AA", "UR05"},
        {"14025", "CW", "1210", "002", "UR5AB", "UR05"},
        {"14025", "CW", "1220", "003", "UR5AC", "UR05"},
        {"14025", "CW", "1240", "004", "UR5AE", "UR05"},
        {"14025", "CW", "1250", "005", "UR5AF", "UR05"},
        {"14025", "CW", "1300", "006", "UR5AG", "UR05"},
        {"14025", "CW", "1310", "007", "UR5AH", "UR05"},
        {"14025", "CW", "1320", "008", "UR5AI", "UR05"},
        {"14025", "CW", "1330", "009", "UR5AJ", "UR05"},
        // Two edits from UR5AK: a busted call only with the number sent.
        {"14025", "CW", "1340", "010", "UR5XX", "UR05"}}},
      {"UR5AA", {{"14025", "CW", "1200", "UR05", "DL1ZZZ", "001"}, {"7025", "CW", "1400", "UR05", "DL2ZZZ", "001"}}},
      {"UR5AB", {{"14025", "CW", "1210", "UR05", "DL1ZZZ", "002"}, {"7025", "CW", "1410", "UR05", "DL2ZZZ", "003"}}},
      {"UR5AC", {{"14025", "CW", "1220", "UR05", "DL1ZZZ", "003"}, {"7025", "CW", "1420", "UR05", "DL2ZZZ", "003"}}},
      {"UR5AD", {{"14025", "CW", "1230", "UR05", "DL1ZZZ", "004"}}},
      {"UR5AE", {{"14025", "CW", "1240", "UR05", "DL1ZZZ", "005"}, {"7025", "CW", "1430", "UR05", "DL2ZZZ", "004"}}},
      {"UR5AF", {{"14025", "CW", "1250", "UR05", "DL1ZZZ", "006"}}},
      {"UR5AG", {{"14025", "CW", "1300", "UR05", "DL1ZZZ", "006"}}},
      {"UR5AH", {{"14025", "CW", "1310", "UR05", "DL1ZZZ", "008"}}},
      {"UR5AI", {{"14025", "CW", "1320", "UR05", "DL1ZZZ", "009"}}},
      {"UR5AJ", {{"14025", "CW", "1330", "UR05", "DL1ZZZ", "010"}}},
      {"UR5AK", {{"14025", "CW", "1340", "UR05", "DL1ZZZ", "011"}}},
      // One partner that copied a number one more than sent is no shift.
      {"DL2ZZZ",
       {{"7025", "CW", "1400", "001", "UR5AA", "UR05"},
        {"7025", "CW", "1410", "002", "UR5AB", "UR05"},
        {"7025", "CW", "1420", "003", "UR5AC", "UR05"},
        {"7025", "CW", "1430", "004", "UR5AE", "UR05"}}}},
     {{"UR5AA", 1, Status::Ok},
      {"UR5AC", 1, Status::Ok},
      {"UR5AD", 1, Status::Nil},
      {"UR5AE", 1, Status::Ok},
      {"UR5AF", 1, Status::Ok},
      {"UR5AG", 1, Status::BustedExch, "7"},
      {"UR5AH", 1, Status::Ok},
      {"UR5AJ", 1, Status::Ok},
      {"DL1ZZZ", 4, Status::Ok},
      {"DL1ZZZ", 9, Status::Ok},
      {"DL1ZZZ", 10, Status::BustedCall, "UR5AK"},
      {"UR5AK", 1, Status::Ok},
      {"UR5AB", 2, Status::BustedExch, "2"},
      {"UR5AC", 2, Status::Ok}},
     {},
     {},
     {{"DL1ZZZ", {"", {4, 5, 7, 8, 9, 10}, kReviewSerials}}, {"DL2ZZZ", {}}}},
    {"a date a year behind on every line: found from the partners, its lines judged at the corrected times",
     {{"UT0ZZ",
       {{"14025", "CW", "1200", "UR05", "DL1ZZZ", "001", "2025-12-19"},
        {"14025", "CW", "1300", "UR05", "DL2ZZZ", "001", "2025-12-19"},
        {"7025", "CW", "2300", "UR05", "DL3ZZZ", "001", "2025-12-19"},
        {"7025", "CW", "0100", "UR05", "DL1ZZZ", "002", "2025-12-20"}}},
      {"DL1ZZZ",
       {{"14025", "CW", "1201", "001", "UT0ZZ", "UR05"}, {"7025", "CW", "0100", "002", "UT0ZZ", "UR05", "2026-12-20"}}},
      {"DL2ZZZ", {{"14025", "CW", "1300", "001", "UT0ZZ", "UR05"}}},
      {"DL3ZZZ", {{"7025", "CW", "2300", "001", "UT0ZZ", "UR05"}}}},
     {{"UT0ZZ", 1, Status::Ok},
      {"UT0ZZ", 2, Status::Ok},
      {"UT0ZZ", 3, Status::Ok},
      {"UT0ZZ", 4, Status::Ok},
      {"DL1ZZZ", 1, Status::Ok},
      {"DL1ZZZ", 2, Status::Ok},
      {"DL2ZZZ", 1, Status::Ok},
      {"DL3ZZZ", 1, Status::Ok}},
     {{"UT0ZZ", -365 * 1440}, {"DL1ZZZ", 0}, {"DL2ZZZ", 0}},
     {5, MinutesOf("2026-12-19", "1200"), MinutesOf("2026-12-20", "1200")},
     {{"UT0ZZ", {"UR05", {}, kReviewOffset}}}},
    {"the same with --offset-lines out: its lines logged outside the period are out, its partners keep theirs",
     {{"UT0ZZ",
       {{"14025", "CW", "1200", "UR05", "DL1ZZZ", "001", "2025-12-19"},
        {"14025", "CW", "1300", "UR05", "DL2ZZZ", "001", "2025-12-19"},
        {"7025", "CW", "2300", "UR05", "DL3ZZZ", "001", "2025-12-19"}}},
      {"DL1ZZZ", {{"14025", "CW", "1201", "001", "UT0ZZ", "UR05"}}},
      {"DL2ZZZ", {{"14025", "CW", "1300", "001", "UT0ZZ", "UR05"}}},
      {"DL3ZZZ", {{"7025", "CW", "2300", "001", "UT0ZZ", "UR05"}}}},
     {{"UT0ZZ", 1, Status::OutOfPeriod},
      {"UT0ZZ", 3, Status::OutOfPeriod},
      {"DL1ZZZ", 1, Status::Ok},
      {"DL3ZZZ", 1, Status::Ok}},
     {{"UT0ZZ", -365 * 1440}},
     {5, MinutesOf("2026-12-19", "1200"), MinutesOf("2026-12-20", "1200"), OffsetLines::Out}},
    {"a clock a day and three hours ahead, and one three hours behind with a right one among its partners",
     {{"UT0ZZ",
       {{"14025", "CW", "1500", "UR05", "DL1ZZZ", "001", "2026-12-20"},
        {"14025", "CW", "1610", "UR05", "DL2ZZZ", "001", "2026-12-20"},
        {"14025", "CW", "1720", "UR05", "DL3ZZZ", "001", "2026-12-20"}}},
      {"DL1ZZZ", {{"14025", "CW", "1200", "001", "UT0ZZ", "UR05"}, {"7025", "CW", "1400", "002", "UT1ZZ", "UR07"}}},
      {"DL2ZZZ", {{"14025", "CW", "1310", "001", "UT0ZZ", "UR05"}, {"7025", "CW", "1410", "002", "UT1ZZ", "UR07"}}},
      {"DL3ZZZ", {{"14025", "CW", "1420", "001", "UT0ZZ", "UR05"}, {"7025", "CW", "1420", "002", "UT1ZZ", "UR07"}}},
      {"UT1ZZ",
       {{"7025", "CW", "1100", "UR07", "DL1ZZZ", "002"},
        {"7025", "CW", "1110", "UR07", "DL2ZZZ", "002"},
        {"7025", "CW", "1120", "UR07", "DL3ZZZ", "002"}}}},
     {{"UT0ZZ", 1, Status::Ok},
      {"UT0ZZ", 3, Status::Ok},
      {"DL1ZZZ", 1, Status::Ok},
      {"DL1ZZZ", 2, Status::Ok},
      {"DL3ZZZ", 2, Status::Ok},
      {"UT1ZZ", 1, Status::Ok},
      {"UT1ZZ", 3, Status::Ok}},
     {{"UT0ZZ", 27 * 60}, {"UT1ZZ", -180}, {"DL1ZZZ", 0}, {"DL2ZZZ", 0}, {"DL3ZZZ", 0}},
     {},
     {{"UT0ZZ", {"UR05", {}, kReviewOffset}}, {"UT1ZZ", {"UR07", {}, 0}}}},
};

TEST(ContestCheck, EachRuleOnASmallContest) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const Checked r = CheckLogs(c.logs, c.options);
    for (const Expect& e : c.expect) {
      SCOPED_TRACE(e.log + " QSO " + std::to_string(e.qso));
      const CheckQso& q = r.Line(e.log, e.qso);
      EXPECT_EQ(StatusName(q.status), StatusName(e.status));
      EXPECT_EQ(q.line, static_cast<std::uint32_t>(kHeaderLines + e.qso));
      if (q.status != e.status) continue;  // a line of another status has no right callsign or exchange
      if (e.status == Status::BustedCall) {
        EXPECT_EQ(r.logs.Calls[q.correct], e.correct);
      } else if (e.status == Status::BustedExch) {
        EXPECT_EQ(r.logs.Exchanges[q.correct], e.correct);
      } else if (e.status == Status::Nil && !e.correct.empty()) {
        EXPECT_EQ(r.logs.Calls[q.correct], e.correct);
      } else if (e.status == Status::Dupe && !e.correct.empty()) {
        EXPECT_EQ(std::to_string(q.correct - r.logs.Logs[r.byCall.at(e.log)].First + 1), e.correct);
      }
    }
    for (const auto& [call, minutes] : c.offsets)
      EXPECT_EQ(r.result.Logs[r.byCall.at(call)].ClockOffset, minutes) << call;
    for (const auto& [call, f] : c.faulty) {
      SCOPED_TRACE(call);
      const std::uint32_t l = r.byCall.at(call);
      const LogResult& lr = r.result.Logs[l];
      EXPECT_EQ(lr.DecidedExchange == kNone ? "" : std::string(r.logs.Exchanges[lr.DecidedExchange]), f.decided);
      std::vector<int> caused;
      for (const std::uint32_t i : lr.CausedErrors) caused.push_back(static_cast<int>(i - r.logs.Logs[l].First + 1));
      EXPECT_EQ(caused, f.caused);
      EXPECT_EQ(lr.Review, f.review);
      EXPECT_EQ(std::count(r.result.ReviewList.begin(), r.result.ReviewList.end(), l), f.review != 0 ? 1 : 0);
    }
  }
}

// Own station UT0ZZ (UR, EU). Counted: DL1ZZZ on 20 m (2 points, DXCC DL), UR5AB unique on
// 20 m (1 point, oblast UR12, DXCC UR), OK1XY unverified on 15 m (2 points, DXCC OK):
// 5 x (1 + 3) = 20. Claimed adds the busted DL1ABX (2 points, DL again) and the dupe scores
// nothing: 7 x 4 = 28. The struck-out JA1XYZ counts in neither.
TEST(ContestCheck, CheckedScoreCountsOnlyWhatStands) {
  const Checked r = CheckLogs(
      {{"UT0ZZ",
        {{"14025", "CW", "1200", "UR05", "DL1ZZZ", "001"},
         {"14025", "CW", "1201", "UR05", "DL1ABX", "002"},
         {"14025", "CW", "1202", "UR05", "UR5AB", "UR12"},
         {"14025", "CW", "1203", "UR05", "DL1ZZZ", "001"},
         {"21025", "CW", "1210", "UR05", "OK1XY", "003"},
         {"28025", "CW", "1220", "UR05", "JA1XYZ", "004", "2026-12-19", true}}},
       {"DL1ZZZ", {{"14025", "CW", "1200", "001", "UT0ZZ", "UR05"}}},
       {"DL1ABC", {{"14025", "CW", "1201", "002", "UT0ZZ", "UR05"}, {"14025", "CW", "1230", "003", "OK1XY", "001"}}}},
      {});
  const LogResult& u = r.result.Logs[r.byCall.at("UT0ZZ")];
  EXPECT_EQ(u.Checked.Points, 5);
  EXPECT_EQ(u.Checked.Oblasts, 1);
  EXPECT_EQ(u.Checked.Dxcc, 3);
  EXPECT_EQ(u.Checked.Score(), 20);
  EXPECT_EQ(u.Claimed.Score(), 28);
  EXPECT_EQ(u.Valid(), 3);
  // DL1ZZZ (DL, EU) works a UR station: 10 points, oblast UR05, DXCC UR: 10 x 2.
  EXPECT_EQ(r.result.Logs[r.byCall.at("DL1ZZZ")].Checked.Score(), 20);
}

}  // namespace
}  // namespace vdx::check
