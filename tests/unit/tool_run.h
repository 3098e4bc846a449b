#pragma once
// What a test needs to run one of the tools as a shell command and read back what it wrote.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace vdx::test {

// s as one shell word, whatever it holds.
inline std::string ShellQuote(const std::string& s) {
  std::string out = "'";
  for (const char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// The file's bytes; empty when it cannot be read.
inline std::string ReadWhole(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace vdx::test
