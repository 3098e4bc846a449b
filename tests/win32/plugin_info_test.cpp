// _GetInfo writes the plug-in's name, kind and their two numbers, and touches no other byte of
// the host's record: a Pascal host does not clear the slots behind a short string.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "plugin_library.h"

namespace vdx::wintest {
namespace {

// The record as it must look afterwards: `fill` everywhere except the written fields.
std::vector<std::uint8_t> ExpectedInfo(std::uint8_t fill) {
  std::vector<std::uint8_t> b(sizeof(TPluginInfo), fill);
  const auto putString = [&](size_t at, const std::string& s) {
    b[at] = static_cast<std::uint8_t>(s.size());
    std::memcpy(&b[at + 1], s.data(), s.size());
  };
  const auto putInt = [&](size_t at, std::int32_t v) { std::memcpy(&b[at], &v, 4); };
  putString(0, "Vondrel DX Contest");
  putInt(256, 1);
  putString(260, "mervik_contest");
  putInt(516, 1);
  return b;
}

TEST(PluginInfo, WritesOnlyLengthCharactersAndNumbers) {
  PluginLibrary plugin;
  ASSERT_TRUE(plugin.Loaded()) << PluginPath();
  for (const std::uint8_t fill : {std::uint8_t{0xFF}, std::uint8_t{0x00}}) {
    SCOPED_TRACE("record filled with " + std::to_string(fill));
    std::vector<std::uint8_t> buffer(sizeof(TPluginInfo), fill);
    plugin.GetInfo(reinterpret_cast<TPluginInfo*>(buffer.data()));
    const std::vector<std::uint8_t> expected = ExpectedInfo(fill);
    std::string wrong;
    for (size_t i = 0; i < buffer.size(); ++i)
      if (buffer[i] != expected[i])
        wrong +=
            " " + std::to_string(i) + "=" + std::to_string(buffer[i]) + "(want " + std::to_string(expected[i]) + ")";
    EXPECT_EQ(wrong, "") << "bytes that differ";
  }
}

}  // namespace
}  // namespace vdx::wintest
