#pragma once
// A simulated contest written into a fresh folder of the test's own, removed afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "contest.h"
#include "logs/cty_dat.h"
#include "output.h"
#include "stations.h"
#include "tool_run.h"

namespace vdx::sim::test {

inline std::string ReadText(const std::filesystem::path& p) { return vdx::test::ReadWhole(p); }

inline const std::string& CtyText() {
  static const std::string text = ReadText("/usr/share/hamradio-files/cty.dat");
  return text;
}

inline const logs::CtyDat& Cty() {
  static const logs::CtyDat cty = logs::CtyDat::Parse(CtyText());
  return cty;
}

// Runs a program with its arguments; its standard output goes to out when given, its standard
// error to the test's. The exit status, or -1.
inline int RunProgram(const std::vector<std::string>& args, const std::filesystem::path* out = nullptr) {
  const vdx::test::Outcome o = vdx::test::RunTool(args);
  if (out) std::ofstream(*out, std::ios::binary) << o.out;
  std::cerr << o.err;
  return o.status;
}

inline Contest Make(const Options& o) {
  CallMaker calls(CtyText(), ReadText(VDX_SOURCE_DIR "/examples/Plugins/Vondrel.DOM"), &Cty());
  return Simulate(o, calls);
}

using TempDir = vdx::test::TempFolder;

}  // namespace vdx::sim::test
