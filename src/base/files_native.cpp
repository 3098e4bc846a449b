#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "base/errors.h"
#include "base/files.h"

namespace vdx {

namespace detail {
Text PlatformHostExecutablePath() {
  std::vector<char> buf(4096);
  const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  return n > 0 ? Text(buf.data(), static_cast<size_t>(n)) : Text();
}
}  // namespace detail

char PathSeparator() { return '/'; }

Text PathAsText(const Text& path) { return path; }

bool IsRegularFile(const Text& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

Text ReadWholeFileShared(const Text& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw EFileError("Cannot open file \"" + path + "\". " + std::strerror(errno));
  // Others may read the file meanwhile, but not write it.
  flock(fd, LOCK_SH | LOCK_NB);
  Text out;
  char chunk[65536];
  for (;;) {
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      close(fd);
      throw EFileError("Cannot read file \"" + path + "\". " + std::strerror(err));
    }
    if (n == 0) break;
    out.append(chunk, static_cast<size_t>(n));
  }
  close(fd);
  return out;
}

}  // namespace vdx
