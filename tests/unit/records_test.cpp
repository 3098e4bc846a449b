/*
 * Checks the byte layout of the records exchanged with a host, and which bytes a call may touch.
 * The tests share one method: fill memory with a known pattern, make the call, then compare both
 * the bytes it should write and those it must leave alone. The last two tests work on the
 * fixture's data record and compare it with vdx::ModuleCopy.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "plugin_fixture.h"

namespace vdx::test {
namespace {

TEST(ShortString, ReadsLengthByteCharactersAndIgnoresTheRest) {
  ShortString s;
  std::memset(&s, 'x', sizeof s);
  s.Length = 0;
  EXPECT_EQ(s.Get(), "");
  s.Length = 2;
  s.Chars[0] = '1';
  s.Chars[1] = '4';
  EXPECT_EQ(s.Get(), "14");
}

TEST(ShortString, WritesAtMost255CharactersAndNothingAfterThem) {
  ShortString s;
  // The cast below matters where char is signed: there 0xAB reads back as -85 and would not equal
  // 171.
  std::memset(&s, 0xAB, sizeof s);
  s.Set("abc");
  EXPECT_EQ(s.Length, 3);
  EXPECT_EQ(static_cast<unsigned char>(s.Chars[3]), 0xAB);
  s.Set(std::string(300, 'z'));
  EXPECT_EQ(s.Length, 255);
  EXPECT_EQ(s.Get(), std::string(255, 'z'));
  s.Set("");
  EXPECT_EQ(s.Length, 0);
  // Setting an empty text changes the length byte only, so the 'z' of the previous call remains.
  EXPECT_EQ(s.Chars[0], 'z');
}

TEST(GetInfo, WritesOnlyNameKindAndTheTwoIntegers) {
  unsigned char block[520];
  std::memset(block, 0xFF, sizeof block);
  GetInfo(reinterpret_cast<TPluginInfo*>(block));
  const std::string name = "Vondrel DX Contest", kind = "mervik_contest";
  std::vector<bool> allowed(520, false);
  // The inclusive bound covers the length byte plus the characters: 18 characters take offsets 0
  // to 18.
  for (size_t i = 0; i <= name.size(); ++i) allowed[i] = true;
  for (size_t i = 256; i < 260; ++i) allowed[i] = true;
  for (size_t i = 260; i <= 260 + kind.size(); ++i) allowed[i] = true;
  for (size_t i = 516; i < 520; ++i) allowed[i] = true;
  for (size_t i = 0; i < 520; ++i)
    if (!allowed[i]) {
      EXPECT_EQ(block[i], 0xFF) << "byte " << i;
    }
  const auto* info = reinterpret_cast<const TPluginInfo*>(block);
  EXPECT_EQ(info->PluginName.Get(), name);
  EXPECT_EQ(info->PluginKind.Get(), kind);
  EXPECT_EQ(info->PluginValue, 1);
  EXPECT_EQ(info->KindValue, 1);
  // GetInfo must answer without creating the window.
  EXPECT_EQ(fmMainForm, nullptr);
}

class ModuleCopy_ : public PluginTest {};

TEST_F(ModuleCopy_, EntryPointsCopyEveryByteAlsoWithoutAWindow) {
  // Unused regions and slots carry arbitrary host bytes; they reach the module copy unchanged.
  auto* raw = reinterpret_cast<unsigned char*>(&data);
  for (size_t i = 0; i < sizeof data; ++i) raw[i] = static_cast<unsigned char>(i * 7 + 3);
  // Must follow the fill, which would otherwise leave a garbage pointer here.
  data.Connection = nullptr;
  using Call = void (*)(TContestData&);
  const Call calls[] = {
      [](TContestData& d) { EXPECT_EQ(GetScore(&d), 0); },
      [](TContestData& d) { EXPECT_EQ(AddQSO(&d), 0); },
      [](TContestData& d) {
        ShortString answer;
        std::memset(&answer, 0x5A, sizeof answer);
        GrabNumber(&d, &answer);
        EXPECT_EQ(answer.Length, 0x5A);  // no window: the answer is left alone
      },
  };
  for (const Call& call : calls) {
    // Clearing the copy first keeps an earlier call's result from passing for this one's.
    std::memset(&vdx::ModuleCopy, 0, sizeof vdx::ModuleCopy);
    // Byte 600 starts as 0x6B and toggles with 0x7A, so consecutive records differ.
    raw[600] ^= 0x11;  // a different record each time
    call(data);
    EXPECT_EQ(std::memcmp(&vdx::ModuleCopy, &data, sizeof data), 0);
  }
}

TEST_F(ModuleCopy_, UnusedRegionsSurviveARecalculation) {
  auto* raw = reinterpret_cast<unsigned char*>(&data);
  // Half-open offset ranges: {524, 540} covers bytes 524 to 539.
  const size_t unused[][2] = {{524, 540}, {1564, 2332}, {3100, 3868}, {4380, 4636}, {4892, 5916}};
  for (const auto& r : unused)
    for (size_t i = r[0]; i < r[1]; ++i) raw[i] = static_cast<unsigned char>(i);
  db = std::make_unique<LogDb>(dir.File("log.db"));
  db->Exec("INSERT INTO \"Log\" VALUES(1,'DL1AA','14','CW','599 001','DL','DL1','EU','14');");
  Open();
  const auto* copy = reinterpret_cast<const unsigned char*>(&vdx::ModuleCopy);
  for (const auto& r : unused)
    for (size_t i = r[0]; i < r[1]; ++i) ASSERT_EQ(copy[i], raw[i]) << "byte " << i;
  EXPECT_EQ(vdx::ModuleCopy.CallSign.Get(), "DL1AA");  // the mapped slots hold the last row
}

}  // namespace
}  // namespace vdx::test
