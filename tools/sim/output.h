#pragma once
// What the simulator writes: the sent logs as Cabrillo 3.0 files, and their truth.
//
//   DIR/logs/CALL.log  one log per station that sent one ('/' in a callsign becomes '_'); CALL.adi
//                      for an ADIF log; a log sent again CALL-2.log (and CALL-3.log), its files'
//                      modification times in the order received
//   DIR/received.txt   every log file, logs/NAME a line, in the order received (oldest first)
//   DIR/categories.csv call,category: each sent log's category words as its header gives them
//                      (an ADIF log's as its header would)
//   DIR/truth.csv      log,line,status,call,band,mode,correct_call,correct_exch,partner_line,injected
//                      one row per QSO line: the status a checker that follows the rules gives it
//                      when it is run with the period of contest.txt (see the README); a line of
//                      a file that a later one replaced: status superseded, injected its file
//   DIR/logs.csv       log,file,sent,clock_offset,category_operator,category_band,category_mode,qsos,
//                      logged_oblast,renumbered_from
//                      one row per station, sent or not
//   DIR/contest.txt    the options and the period, key=value
#include <string>
#include <vector>

#include "contest.h"

namespace vdx::sim {

struct TruthRow {
  std::string Log;
  int Line = 0;
  std::string Status, Call, Band, Mode, CorrectCall, CorrectExch;
  int PartnerLine = 0;
  std::string Injected;  // the error behind the status, or what the partner did to this line
};

// The files a station sent, in the order received (the last one counts); none if it sent no log.
std::vector<std::string> FilesOf(const Contest& c, size_t station);

// The expected status of every line of every sent log, by the contest's rules.
std::vector<TruthRow> Truth(const Contest& c);

// Writes everything under dir (made if missing; logs/ emptied first). Throws std::runtime_error.
void WriteContest(const Contest& c, const std::string& dir);

}  // namespace vdx::sim
