/*
 * Answers the file questions with POSIX calls and the /proc link to the running program.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/errors.h"
#include "platform/files.h"

namespace vdx {

namespace detail {
Text PlatformHostExecutablePath() {
  std::vector<char> buf(4096);
  // readlink writes no terminator, so the text is built from the returned length; a failure gives
  // an empty text.
  const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  return n > 0 ? Text(buf.data(), static_cast<size_t>(n)) : Text();
}
}  // namespace detail

char PathSeparator() { return '/'; }

bool IsRegularFile(const Text& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

Text ReadWholeFileShared(const Text& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw EFileError("Cannot open file \"" + path + "\". " + std::strerror(errno));
  std::ostringstream ss;
  // An empty file inserts nothing, which puts ss and not in into a fail state, and the result is
  // an empty text.
  ss << in.rdbuf();
  if (in.bad()) throw EFileError("Cannot read file \"" + path + "\".");
  return ss.str();
}

}  // namespace vdx
