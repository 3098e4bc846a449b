#include "platform/files.h"

namespace vdx {

namespace {
Text& TestPath() {
  // Never destroyed: windows still open when the process ends save their placement from the
  // application object's destructor, which may run after this object's would have.
  static auto* path = new Text;
  return *path;
}
}  // namespace

void SetHostExecutablePathForTesting(const Text& path) { TestPath() = path; }

Text HostExecutablePath() { return TestPath().empty() ? detail::PlatformHostExecutablePath() : TestPath(); }

Text HostExecutableFolder() {
  const Text p = HostExecutablePath();
  const size_t sep = p.find_last_of(PathSeparator() == '\\' ? "\\/:" : "/");
  return sep == Text::npos ? Text() : p.substr(0, sep + 1);
}

Text HostExecutableBaseName() {
  const Text p = HostExecutablePath();
  const Text name = p.substr(HostExecutableFolder().size());
  const size_t dot = name.find_last_of('.');
  return dot == Text::npos || dot == 0 ? name : name.substr(0, dot);
}

}  // namespace vdx
