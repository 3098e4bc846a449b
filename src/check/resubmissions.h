#pragma once
// Several logs of one callsign (a corrected log sent again): the one received last counts, the
// others are superseded by it. Received is told by the organisers' order list where it names
// every one of the callsign's files, else by the files' modification times; files modified in the
// same instant by their names, the one that sorts last received last, with digits compared as
// numbers and a name before the longer names it begins (UT0ZZ.log, UT0ZZ-2.log, UT0ZZ-10.log).
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "check/contest_logs.h"

namespace vdx::check {

// When one file was received.
struct Receipt {
  std::optional<std::size_t> Listed;  // its place in the order list (0 the oldest), when it is there
  std::int64_t Modified = 0;          // its modification time, in any unit that orders
};

// One callsign's logs as settled.
struct Resubmission {
  std::uint32_t InForce = 0;
  std::vector<std::uint32_t> Superseded;  // in the order added
  ReceivedBy How = ReceivedBy::Modification;
  std::vector<std::uint32_t> Unlisted;  // with an order list: those of the logs it does not name
};

// Settles every callsign with more than one log, asking `receipt` about those logs only (nothing
// else of the contest is looked at twice); `orderList` says whether there is a list at all.
std::vector<Resubmission> SettleResubmissions(ContestLogs& logs, bool orderList,
                                              const std::function<Receipt(const CheckLog&)>& receipt);

// Whether the name a comes before b in the order of receipt a tie of times is settled by.
bool ReceivedNameBefore(std::string_view a, std::string_view b);

}  // namespace vdx::check
