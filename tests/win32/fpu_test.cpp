// Pascal hosts run with x87 exceptions unmasked. The plug-in's arithmetic (hash tables grow,
// texts convert) must neither trap nor leave a flag behind, and the host gets its own control
// word back from every entry point and every window message.
#include <windows.h>

#include <gtest/gtest.h>

#include "plugin_fixture.h"

namespace vdx::wintest {
namespace {

unsigned short ControlWord() {
  unsigned short cw = 0;
  __asm__ volatile("fnstcw %0" : "=m"(cw));
  return cw;
}
void SetControlWord(unsigned short cw) { __asm__ volatile("fnclex\n\tfldcw %0" : : "m"(cw)); }
unsigned short StatusWord() {
  unsigned short sw = 0;
  __asm__ volatile("fnstsw %0" : "=m"(sw));
  return sw;
}

class Fpu : public PluginTest {};

TEST_F(Fpu, EntryPointsAndWindowMessagesKeepTheHostsControlWord) {
  const unsigned short saved = ControlWord();
  // Every exception unmasked, extended precision: the strictest a host can be. (The word reads
  // back with its reserved bit set.)
  SetControlWord(0x1300);
  const unsigned short host = ControlWord();
  ASSERT_EQ(host & 0x3F, 0);
  const HWND window = Run();
  EXPECT_EQ(ControlWord(), host);
  ASSERT_NE(window, nullptr);
  for (int i = 0; i < 3000; ++i) {  // enough QSOs to make the register's tables grow many times
    const std::string call = "DL" + std::to_string(i % 10) + "A" + std::to_string(i);
    const int points = Add({call, i % 2 ? "14" : "7", "CW", "DL", "EU", "599 UR" + std::to_string(10 + i % 20), "DL1"});
    ASSERT_EQ(points, 2) << call;
    ASSERT_EQ(ControlWord(), host) << call;
    ASSERT_EQ(StatusWord() & 0x3F, 0) << "a pending exception flag after " << call;
  }
  PumpMessages(100);  // the window repaints with the host's control word in force
  EXPECT_EQ(ControlWord(), host);
  EXPECT_EQ(StatusWord() & 0x3F, 0);
  SetControlWord(saved);
}

}  // namespace
}  // namespace vdx::wintest
