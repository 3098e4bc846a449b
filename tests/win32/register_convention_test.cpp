// The entry points follow the register convention of Pascal hosts: arguments in EAX and EDX,
// nothing on the stack, result in EAX, EBX/ESI/EDI/EBP preserved. Each call goes through a
// thunk that loads the argument registers, puts sentinels into the preserved ones and garbage
// into ECX, calls with the stack at a chosen alignment (a Pascal host keeps only 4-byte
// alignment) and records the registers the entry point returns with.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/dialog_watcher.h"
#include "log_database.h"
#include "plugin_library.h"

namespace {

// Drives one plug-in session after another, changing only the stack alignment. A table of Step
// entries holds the register values for each call and an optional check of its result; CallThrough
// turns an entry into a RegisterCall, and the assembler thunk reads its inputs from that block and
// writes the observed registers back. The order of the table matters: later steps rely on the
// window and the QSO that earlier ones created.
struct RegisterCall {
  std::uint32_t misalign;   // 0  ESP at the call = (ESP & ~15) - misalign
  std::uint32_t eax;        // 4
  std::uint32_t edx;        // 8
  std::uint32_t ecx;        // 12
  std::uint32_t result;     // 16 EAX after the call
  std::uint32_t ebx;        // 20
  std::uint32_t esi;        // 24
  std::uint32_t edi;        // 28
  std::uint32_t ebp;        // 32
  std::uint32_t savedEsp;   // 36 the thunk's own, to return whatever the callee did
  std::uint32_t espAtCall;  // 40
  std::uint32_t espAfter;   // 44
};
// The thunk addresses the fields by literal byte offsets: eleven 4-byte fields precede the last
// one, 11 * 4 = 44. Swapping two fields keeps this sum, so a new order also has to be carried into
// the assembler text by hand.
static_assert(offsetof(RegisterCall, espAfter) == 44);

// The thunk repeats these four values as literals; change both together.
constexpr std::uint32_t kEbx = 0x1B1B1B1Bu, kEsi = 0x51515151u, kEdi = 0xD1D1D1D1u, kEbp = 0xB9B9B9B9u;

}  // namespace

extern "C" {
// The thunk finds its block again through this global after the call, when no register can be
// relied on to hold the address. There is one context and one target, so calls through the thunk
// must not nest.
RegisterCall* vdx_register_ctx;
void* vdx_register_target;
void vdx_register_call(RegisterCall* call);
}

// Four pushes and the return address take 20 bytes, hence the argument at 20(%esp). ESP is saved
// before it is aligned; an aligned 0x...F0 with misalign 4 becomes 0x...EC, still below the saved
// registers. ECX is the base pointer for the other loads and so is loaded last. Afterwards the
// saved ESP is put back before the pops, so the thunk returns properly even when the callee has
// moved the stack pointer.
__asm__(
    ".text\n"
    ".globl _vdx_register_call\n"
    "_vdx_register_call:\n"
    "  pushl %ebp\n"
    "  pushl %ebx\n"
    "  pushl %esi\n"
    "  pushl %edi\n"
    "  movl 20(%esp), %ecx\n"
    "  movl %ecx, _vdx_register_ctx\n"
    "  movl %esp, 36(%ecx)\n"
    "  andl $-16, %esp\n"
    "  subl 0(%ecx), %esp\n"
    "  movl %esp, 40(%ecx)\n"
    "  movl 4(%ecx), %eax\n"
    "  movl 8(%ecx), %edx\n"
    "  movl $0x1B1B1B1B, %ebx\n"
    "  movl $0x51515151, %esi\n"
    "  movl $0xD1D1D1D1, %edi\n"
    "  movl $0xB9B9B9B9, %ebp\n"
    "  movl 12(%ecx), %ecx\n"
    "  call *_vdx_register_target\n"
    "  movl _vdx_register_ctx, %ecx\n"
    "  movl %eax, 16(%ecx)\n"
    "  movl %ebx, 20(%ecx)\n"
    "  movl %esi, 24(%ecx)\n"
    "  movl %edi, 28(%ecx)\n"
    "  movl %ebp, 32(%ecx)\n"
    "  movl %esp, 44(%ecx)\n"
    "  movl 36(%ecx), %esp\n"
    "  popl %edi\n"
    "  popl %esi\n"
    "  popl %ebx\n"
    "  popl %ebp\n"
    "  ret\n");

namespace vdx::wintest {
namespace {

template <typename F>
std::uint32_t Address(F fn) {
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(reinterpret_cast<void*>(fn)));
}
template <typename T>
std::uint32_t Arg(T* p) {
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p));
}

struct Step {
  const char* name;
  void* target;
  std::uint32_t eax, edx;
  std::function<void(std::uint32_t result)> check;  // empty for procedures
};

// The target must be set before the thunk runs, as it calls through that global. The block lives
// in this frame during the call and is returned as a copy.
RegisterCall CallThrough(const Step& s, std::uint32_t misalign) {
  RegisterCall c{};
  c.misalign = misalign;
  c.eax = s.eax;
  c.edx = s.edx;
  c.ecx = 0xECECECECu;
  vdx_register_target = s.target;
  vdx_register_call(&c);
  return c;
}

TEST(RegisterConvention, EveryEntryPointKeepsPreservedRegistersAndStack) {
  PluginLibrary plugin;
  ASSERT_TRUE(plugin.Loaded()) << PluginPath();
  LogDatabase db(LogDatabase::PathFor("register_convention"));
  ASSERT_TRUE(db.Connected()) << db.Error();
  ASSERT_TRUE(db.CreateLog("Log", {{"UR5AAA", "14", "CW", "UR", "EU"}})) << db.Error();
  vdx::support::DialogWatcher dialogs;

  TContestData record = MakeRecord(db.Handle(), "Log");
  SetQso(record, {"DL1ZZZ", "7", "CW", "DL", "EU", "599 001", "DL1"});
  TPluginInfo info{};
  ShortString answer{};
  std::uint32_t window = 0;

  // The checks capture info and window by reference, so both are declared before the table and
  // outlive it.
  const std::vector<Step> steps = {
      {"_GetInfo", reinterpret_cast<void*>(plugin.GetInfo), Arg(&info), 0,
       [&](std::uint32_t) { EXPECT_EQ(info.PluginValue, 1); }},
      {"_GetScore without window", reinterpret_cast<void*>(plugin.GetScore), Arg(&record), 0,
       [](std::uint32_t r) { EXPECT_EQ(r, 0u); }},
      {"_Run", reinterpret_cast<void*>(plugin.Run), 0, Arg(&record),
       [&](std::uint32_t r) {
         EXPECT_TRUE(IsWindow(AsHwnd(r)));
         // Kept for the next step, which expects the same handle, and for the wait at the end of
         // the round.
         window = r;
       }},
      {"_Run again", reinterpret_cast<void*>(plugin.Run), 0, Arg(&record),
       [&](std::uint32_t r) { EXPECT_EQ(r, window); }},
      {"_GetScore", reinterpret_cast<void*>(plugin.GetScore), Arg(&record), 0,
       [](std::uint32_t r) { EXPECT_EQ(r, 2u); }},
      {"_AddQSO", reinterpret_cast<void*>(plugin.AddQSO), Arg(&record), 0, [](std::uint32_t r) { EXPECT_EQ(r, 2u); }},
      {"_AddQSO dupe", reinterpret_cast<void*>(plugin.AddQSO), Arg(&record), 0,
       [](std::uint32_t r) { EXPECT_EQ(static_cast<std::int32_t>(r), -1); }},
      {"_GrabNumber", reinterpret_cast<void*>(plugin.GrabNumber), Arg(&record), Arg(&answer), {}},
      {"_Release", reinterpret_cast<void*>(plugin.Release), 0, 0, {}},
  };

  // These are all the remainders modulo 16 that a 4-byte aligned stack pointer can have.
  for (const std::uint32_t misalign : {0u, 4u, 8u, 12u}) {
    for (const Step& s : steps) {
      SCOPED_TRACE(std::string(s.name) + ", stack misaligned by " + std::to_string(misalign));
      const RegisterCall c = CallThrough(s, misalign);
      EXPECT_EQ(c.ebx, kEbx);
      EXPECT_EQ(c.esi, kEsi);
      EXPECT_EQ(c.edi, kEdi);
      EXPECT_EQ(c.ebp, kEbp);
      // A plain return leaves ESP where it was before the call; a callee that popped one 4-byte
      // argument would leave it 4 higher.
      EXPECT_EQ(c.espAfter, c.espAtCall) << "the entry point popped arguments off the stack";
      if (s.check) s.check(c.result);
    }
    // The next round starts with a score of 0 expected without a window, so this one has to be
    // gone first.
    EXPECT_TRUE(PumpUntilDestroyed(AsHwnd(window)));
  }
  EXPECT_TRUE(dialogs.Seen().empty());
}

}  // namespace
}  // namespace vdx::wintest
