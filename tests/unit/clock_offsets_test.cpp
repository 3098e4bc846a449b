// The clock offset of each log as its partners' logs tell it: one vote per partner, at least
// kLeastSupport QSOs that agree, the logs whose partners agree most widely settled first, and
// no offset where nothing tells.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check/clock_offsets.h"
#include "check/log_index.h"
#include "check_logs.h"

namespace vdx::check {
namespace {

struct Station {
  std::string call;
  int ahead = 0;  // minutes its clock is ahead of the true time
};
// Stations a and b worked each other at the true minute `at` (of the day); each logs it by its
// own clock.
struct Contact {
  std::string a, b;
  int at;
  std::string band = "14";
};

// n contacts of a and b an hour apart (so that each pairs with its own), from 10:00 on.
std::vector<Contact> Hourly(const std::string& a, const std::string& b, int n, int from = 600) {
  std::vector<Contact> out;
  for (int k = 0; k < n; ++k) out.push_back({a, b, from + 60 * k});
  return out;
}

std::vector<Contact> Join(std::vector<std::vector<Contact>> parts) {
  std::vector<Contact> out;
  for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The offsets found for the stations' logs, in their order (a second log of a call replaces
// the first).
std::vector<int> OffsetsOf(const std::vector<Station>& stations, const std::vector<Contact>& contacts) {
  std::vector<checktest::LogOf> logs;
  for (const Station& s : stations) {
    checktest::LogOf& log = logs.emplace_back(checktest::LogOf{s.call, {}});
    for (const Contact& c : contacts)
      if (c.a == s.call || c.b == s.call) log.qsos.push_back({c.at + s.ahead, c.a == s.call ? c.b : c.a, c.band});
  }
  const ContestLogs contest = checktest::ContestOf(logs);
  return ClockOffsets(contest, LogIndex(contest));
}

TEST(ClockOffsets, EachLogsOffsetAsItsPartnersTellIt) {
  const std::vector<Contact> threePartners = {
      {"UT0ZZ", "DL1AA", 600}, {"UT0ZZ", "DL2AA", 660}, {"UT0ZZ", "DL3AA", 720}};
  const struct {
    const char* name;
    std::vector<Station> stations;
    std::vector<Contact> contacts;
    std::vector<int> offsets;
  } cases[] = {
      {"ahead, three partners agree; a log with no partner tells nothing",
       {{"UT0ZZ", 10}, {"DL1AA"}, {"DL2AA"}, {"DL3AA"}, {"OK1XY", 30}},
       threePartners,
       {10, 0, 0, 0, 0}},
      {"behind", {{"UT0ZZ", -15}, {"DL1AA"}, {"DL2AA"}, {"DL3AA"}}, threePartners, {-15, 0, 0, 0}},
      {"two QSOs that agree are no offset", {{"UT0ZZ", 10}, {"DL1AA"}}, Hourly("UT0ZZ", "DL1AA", 2), {0, 0}},
      {"a minute is the spread of logging",
       {{"UT0ZZ", 1}, {"DL1AA"}, {"DL2AA"}, {"DL3AA"}},
       threePartners,
       {0, 0, 0, 0}},
      {"two minutes are an offset", {{"UT0ZZ", 2}, {"DL1AA"}, {"DL2AA"}, {"DL3AA"}}, threePartners, {2, 0, 0, 0}},
      // Each partner alone sees UT0ZZ 10 minutes behind on three QSOs; UT0ZZ, whom three
      // partners agree on, is settled first, and then they are right.
      {"the log most partners agree on is settled first",
       {{"DL1AA"}, {"DL2AA"}, {"DL3AA"}, {"UT0ZZ", 10}},
       Join({Hourly("UT0ZZ", "DL1AA", 3), Hourly("UT0ZZ", "DL2AA", 3, 620), Hourly("UT0ZZ", "DL3AA", 3, 640)}),
       {0, 0, 0, 10}},
      // UT0ZZ's most QSOs are with DL1AA, whose clock was off: one vote among three.
      {"a right clock is not blamed for the partner it worked most",
       {{"UT0ZZ"}, {"DL1AA", 10}, {"OK1AA"}, {"OK2AA"}},
       Join({Hourly("UT0ZZ", "DL1AA", 5),
             Hourly("DL1AA", "OK1AA", 3, 620),
             Hourly("DL1AA", "OK2AA", 3, 640),
             {{"UT0ZZ", "OK1AA", 610}, {"UT0ZZ", "OK2AA", 630}}}),
       {0, 10, 0, 0}},
      // UT0ZZ, an hour ahead, worked two right clocks and two 20 minutes ahead: at first its
      // partners tell 60 twice and 40 twice, no majority; once DL3AA and DL4AA are settled by
      // their other partners, all four tell 60.
      {"a log whose partners were off too is found once they are settled",
       {{"UT0ZZ", 60}, {"DL1AA"}, {"DL2AA"}, {"DL3AA", 20}, {"DL4AA", 20}, {"OK1AA"}, {"OK2AA"}, {"OK3AA"}},
       Join({{{"UT0ZZ", "DL1AA", 600}, {"UT0ZZ", "DL2AA", 700}, {"UT0ZZ", "DL3AA", 800}, {"UT0ZZ", "DL4AA", 900}},
             Hourly("DL3AA", "OK1AA", 1, 610),
             Hourly("DL3AA", "OK2AA", 1, 710),
             Hourly("DL3AA", "OK3AA", 1, 810),
             Hourly("DL4AA", "OK1AA", 1, 620),
             Hourly("DL4AA", "OK2AA", 1, 720),
             Hourly("DL4AA", "OK3AA", 1, 820)}),
       {60, 0, 0, 20, 20, 0, 0, 0}},
      // The first log of UT0ZZ, 10 minutes ahead, was replaced by one with the right times.
      {"a replaced log has none, and its QSOs tell nothing",
       {{"UT0ZZ", 10}, {"DL1AA"}, {"DL2AA"}, {"DL3AA"}, {"UT0ZZ"}},
       threePartners,
       {0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(OffsetsOf(c.stations, c.contacts), c.offsets) << c.name;
}

}  // namespace
}  // namespace vdx::check
