// The edits between two callsigns that make a busted call, and the station's own call in a
// portable one.
#include <gtest/gtest.h>

#include <vector>

#include "check/call_edit.h"

namespace vdx::check {
namespace {

// Edits of a busted callsign, in any order (a swap after a dropped letter too), up to the limit.
TEST(CallEdit, CountsDamerausEditsUpToTheLimit) {
  struct Edit {
    const char *a, *b;
    int limit, edits;
  };
  for (const Edit& e : std::vector<Edit>{{"DL1ABC", "DL1ABC", 2, 0},
                                         {"DL1ABC", "DL1BAC", 2, 1},
                                         {"DL1ABC", "DL1AC", 2, 1},
                                         {"DL1ABC", "DL1AXX", 2, 2},
                                         {"EM0TIL", "EMI0L", 2, 2},
                                         {"DL1ABC", "DL1XXX", 2, 3},
                                         {"DL1ABC", "DL1AXX", 1, 2},
                                         {"UT0ZZ", "", 2, 3}})
    EXPECT_EQ(CallEdits(e.a, e.b, e.limit), e.edits) << e.a << " " << e.b;
  EXPECT_EQ(BaseCall("UT0ZZ/P"), "UT0ZZ");
  EXPECT_EQ(BaseCall("DL/UT0ZZ"), "UT0ZZ");
  EXPECT_EQ(BaseCall("UT0ZZ"), "UT0ZZ");
}

}  // namespace
}  // namespace vdx::check
