#include <gtest/gtest.h>

#include "scoring/oblast_code.h"

namespace vdx {
namespace {

TEST(OblastCodeOfReport, TakesURAndTwoDigitsAtTheEndOnly) {
  const struct {
    const char* report;
    const char* code;  // nullptr: none
  } cases[] = {
      {"599 UR05", "UR05"}, {"59ur14", "UR14"}, {"  599 ur07 ", "UR07"}, {"\t599 Ur25\r\n", "UR25"},
      {"UR00", "UR00"},     {"UR5", nullptr},   {"599 UR123", nullptr},  {"UR05 599", nullptr},
      {"", nullptr},        {"URAB", nullptr},  {"599 U R05", nullptr},  {"XUR99", "UR99"},
      {"599 UR0", nullptr}, {"UR05x", nullptr}, {" UR05\x01", "UR05"},   {" \x7fR05", nullptr},
      {"\xb5R05", nullptr}, {"uR05", "UR05"},   {" R05 ", nullptr},
  };
  for (const auto& c : cases) {
    const auto code = OblastCodeOfReport(c.report);
    EXPECT_EQ(code.value_or("<none>"), c.code != nullptr ? c.code : "<none>") << "'" << c.report << "'";
  }
}

}  // namespace
}  // namespace vdx
