#pragma once
// A simulated contest written into a fresh folder of the test's own, removed afterwards.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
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

// Runs a program with its arguments (each quoted for the shell); its standard output goes to out
// when given, its standard error to the test's. The exit status, or -1.
inline int RunProgram(const std::vector<std::string>& args, const std::filesystem::path* out = nullptr) {
  std::string cmd;
  for (const std::string& a : args) cmd += " " + vdx::test::ShellQuote(a);
  cmd += out ? " >" + vdx::test::ShellQuote(out->string()) : std::string(" >/dev/null");
  const int raw = std::system(cmd.c_str());
  return raw >= 0 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

inline Contest Make(const Options& o) {
  CallMaker calls(CtyText(), ReadText(VDX_SOURCE_DIR "/examples/Plugins/Vondrel.DOM"), &Cty());
  return Simulate(o, calls);
}

// A folder under the system's temporary folder named after the running test.
class TempDir {
 public:
  TempDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = std::filesystem::temp_directory_path() /
            ("vdx-sim-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace vdx::sim::test
