// The shipped C header include/vondrel_plugin.h, compiled as C++: its records lay out every field
// where the plug-in's own records have it, and its helpers call the native library's entry points.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>

#include "host/records.h"
#include "vondrel_plugin.h"

namespace {

// The leading :: picks the C header's global record and vdx:: the plug-in's own. A field that has
// moved stops the build with a message such as "TContestData.Band".
#define VDX_SAME_OFFSET(record, field) \
  static_assert(offsetof(::record, field) == offsetof(vdx::record, field), #record "." #field)
// Matching offsets alone would not show a difference after the last field; the sizes do.
static_assert(sizeof(::TContestData) == sizeof(vdx::TContestData));
static_assert(sizeof(::TPluginInfo) == sizeof(vdx::TPluginInfo));
static_assert(sizeof(::TShortString) == sizeof(vdx::ShortString));
VDX_SAME_OFFSET(TContestData, Connection);
VDX_SAME_OFFSET(TContestData, TableName);
VDX_SAME_OFFSET(TContestData, CallSign);
VDX_SAME_OFFSET(TContestData, Band);
VDX_SAME_OFFSET(TContestData, Mode);
VDX_SAME_OFFSET(TContestData, Continent);
VDX_SAME_OFFSET(TContestData, ReportReceived);
VDX_SAME_OFFSET(TContestData, Slot4);
VDX_SAME_OFFSET(TContestData, MainPrefix);
VDX_SAME_OFFSET(TContestData, DxccPrefix);
VDX_SAME_OFFSET(TContestData, CqZone);
VDX_SAME_OFFSET(TContestData, CaptionPrefix);
VDX_SAME_OFFSET(TContestData, OwnContinent);
VDX_SAME_OFFSET(TContestData, Slot15);
VDX_SAME_OFFSET(TContestData, OwnDxccPrefix);
VDX_SAME_OFFSET(TContestData, Slot20);
VDX_SAME_OFFSET(TPluginInfo, PluginName);
VDX_SAME_OFFSET(TPluginInfo, PluginValue);
VDX_SAME_OFFSET(TPluginInfo, PluginKind);
VDX_SAME_OFFSET(TPluginInfo, KindValue);
#undef VDX_SAME_OFFSET

// Takes exactly Length characters, so the text needs no terminating NUL.
std::string Str(const TShortString& s) { return std::string(s.Chars, s.Length); }

TEST(ShippedHeader, HelpersCallTheNativeLibrary) {
  void* lib = dlopen(VDX_NATIVE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  auto proc = [lib](const char* name) { return reinterpret_cast<VondrelProc>(dlsym(lib, name)); };
  for (const char* name :
       {VONDREL_GRABNUMBER, VONDREL_RELEASE, VONDREL_GETSCORE, VONDREL_ADDQSO, VONDREL_RUN, VONDREL_GETINFO})
    ASSERT_NE(proc(name), nullptr) << name;

  TPluginInfo info;
  // Filling with 0xFF first means the texts and numbers checked below can only come from the call.
  std::memset(&info, 0xFF, sizeof info);
  VondrelGetInfo(proc(VONDREL_GETINFO), &info);
  EXPECT_EQ(Str(info.PluginName), "Vondrel DX Contest");
  EXPECT_EQ(info.PluginValue, 1);
  EXPECT_EQ(Str(info.PluginKind), "mervik_contest");
  EXPECT_EQ(info.KindValue, 1);

  // Without a window: no points, no answer, a release that does nothing.
  TContestData data;
  // Zeroing leaves every other text with length 0; the call sign then gets its length and its four
  // bytes, with no terminator.
  std::memset(&data, 0, sizeof data);
  data.CallSign.Length = 4;
  std::memcpy(data.CallSign.Chars, "W1AW", 4);
  EXPECT_EQ(VondrelGetScore(proc(VONDREL_GETSCORE), &data), 0);
  EXPECT_EQ(VondrelAddQSO(proc(VONDREL_ADDQSO), &data), 0);
  TShortString answer;
  // A marker value: a Length still at 0xA5 shows that the record was left untouched, whereas an
  // empty answer would have set it to 0.
  std::memset(&answer, 0xA5, sizeof answer);
  VondrelGrabNumber(proc(VONDREL_GRABNUMBER), &data, &answer);
  EXPECT_EQ(answer.Length, 0xA5);
  VondrelRelease(proc(VONDREL_RELEASE));
  // Must come after the last helper call, as the addresses from dlsym are no longer valid once the
  // library is unloaded.
  dlclose(lib);
}

}  // namespace
