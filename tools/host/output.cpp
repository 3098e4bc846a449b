#include "output.h"

#include <cstdio>

#include "base/escape.h"

namespace vdx::host {

void Say(const std::string& line) {
  std::fputs((OneLine(line) + "\n").c_str(), stdout);
  std::fflush(stdout);
}

void Complain(const std::string& line) {
  std::fputs(("vondrel-host: " + OneLine(line) + "\n").c_str(), stderr);
  std::fflush(stderr);
}

std::string Hex(std::uintptr_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08X", static_cast<unsigned>(v));
  return buf;
}

}  // namespace vdx::host
