#include "base/files.h"

namespace vdx {

namespace {
Text& TestPath() {
  // Windows still open when the module goes save their placement from the application
  // object's destructor, which reads this: constructed before that object, see
  // widgets/module_statics.h.
  static Text path;
  return path;
}
}  // namespace

void detail::ConstructHostPathOverride() { TestPath(); }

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
  return PathAsText(dot == Text::npos || dot == 0 ? name : name.substr(0, dot));
}

}  // namespace vdx
