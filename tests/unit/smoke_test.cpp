/*
 * Calls GetInfo directly, without dlopen, and checks the plug-in's name.
 */
#include <gtest/gtest.h>
#include "plugin/exports.h"
TEST(Smoke, Info) { vdx::TPluginInfo i{}; GetInfo(&i); EXPECT_EQ(i.PluginName.Get(), "Vondrel DX Contest"); }
