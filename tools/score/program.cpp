// The vondrel-score program: the process around RunScorer (scorer.h).
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "scorer.h"
#include "support/console_text.h"
#include "support/program_files.h"

int main(int argc, char** argv) {
#ifdef __GLIBC__
  // A log is a few large blocks made one after another: its bytes, its records, its rows, the
  // register. Kept in the heap when freed (not handed back to the system), a block's memory serves
  // the next one without being faulted in and cleared again, page by page.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
#endif
#ifdef _WIN32
  // The same bytes on every system: Windows' C runtime would print each "\n" as "\r\n".
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
#else
  // A standard stream closed by the caller keeps its number taken, by a descriptor that refuses
  // every write: else the first file opened (the log, a database) would get the number, and the
  // output meant for the stream would go into that file. The failed write then fails the run.
  for (int fd = 0; fd <= 2; ++fd)
    if (fcntl(fd, F_GETFD) == -1) (void)open("/dev/null", O_RDONLY);
  // A file size limit (ulimit -f) is a write error like a full disk, named and failing the run,
  // not a signal that ends the process before it can remove its half-written file.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  // A Windows console gets the text as UTF-16, whatever its code page; files and pipes the bytes.
  const vdx::support::ConsoleText console;
  // The arguments as UTF-8, as every path of the program is (on Windows argv is in the ANSI code
  // page and has lost what it cannot hold).
  std::vector<std::string> args = vdx::support::Utf8Arguments(argc, argv);
  std::vector<char*> utf8{argv[0]};
  for (std::string& a : args) utf8.push_back(a.data());
  utf8.push_back(nullptr);
  return vdx::score::RunScorer(static_cast<int>(utf8.size() - 1), utf8.data(), stdout, stderr);
}
