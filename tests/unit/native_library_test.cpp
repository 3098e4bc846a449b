// The native build of the plug-in as a shared library, and the identifier quoting of its query.
#include <gtest/gtest.h>

#include "host/records.h"
#include "base/errors.h"
#include "logdb/logquery.h"
#include "support/library.h"

namespace vdx {
namespace {

TEST(NativeLibrary, ExportsTheSixEntryPointsByTheirNames) {
  const support::Library lib(VDX_NATIVE_LIBRARY);
  ASSERT_TRUE(lib.Loaded()) << lib.Error();
  for (const char* name : {"_GrabNumber", "_Release", "_GetScore", "_AddQSO", "_Run", "_GetInfo"})
    EXPECT_NE(lib.Symbol(name), nullptr) << name;
  EXPECT_EQ(lib.Symbol("GetInfo"), nullptr);  // only the underscored names
  using GetInfoFn = void (*)(TPluginInfo*);
  using GetScoreFn = std::int32_t (*)(const TContestData*);
  TPluginInfo info{};
  lib.Function<GetInfoFn>("_GetInfo")(&info);
  EXPECT_EQ(info.PluginKind.Get(), "mervik_contest");
  TContestData data{};
  EXPECT_EQ(lib.Function<GetScoreFn>("_GetScore")(&data), 0);  // no window
}

TEST(QuoteIdentifier, DelimitsAndDoublesTheQuoteCharacter) {
  const struct {
    const char* name;
    const char* quote;
    const char* quoted;
  } cases[] = {
      {"Log", "\"", "\"Log\""},     {"Lo\"g; DROP TABLE x", "\"", "\"Lo\"\"g; DROP TABLE x\""},
      {"a`b", "`", "`a``b`"},       {"", "\"", "\"\""},
      {"Log_2024", "", "Log_2024"},  // no quote character: plain identifiers only
      {"Log", " ", "Log"},
  };
  for (const auto& c : cases) EXPECT_EQ(QuoteIdentifier(c.name, c.quote), c.quoted) << c.name;
  for (const char* bad : {"Lo g", "Log;", "1Log", "", "Lo\"g"})
    EXPECT_THROW(QuoteIdentifier(bad, ""), EDatabaseError) << bad;
}

}  // namespace
}  // namespace vdx
