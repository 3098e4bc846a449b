#pragma once
// Running the tools as a test does: as a child process, with stdin empty and what it writes
// read back (or with its stdout full, closed or unread, under a file size limit, behind a shell
// command such as prlimit); and vondrel-score in this process (VDX_SCORE_IN_PROCESS), where a
// process would add nothing.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "test_support.h"

#ifdef VDX_SCORE_IN_PROCESS
#include "base/text.h"
#include "scorer.h"
#endif

namespace vdx::test {

// s as one shell word, whatever it holds.
inline std::string ShellQuote(const std::string& s) {
  std::string out = "'";
  for (const char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// A run's exit status (-1 when it did not exit) and what it wrote.
struct Outcome {
  int status = -1;
  std::string out, err;
  Strings OutLines() const { return Lines(out); }
  Strings ErrLines() const { return Lines(err); }
};

// How a child is started: where its standard output goes, the limits it runs under.
struct Child {
  enum class Stdout { File, DevFull, Closed, ReaderGone } out = Stdout::File;
  long fileSizeLimit = 0;  // RLIMIT_FSIZE in bytes (0: none), as ulimit -f sets it: a full disk
  // Shell words run before the program (the program's words quoted after them), as in
  // "prlimit --nproc=1 -- " or "ulimit -v 150000 && "; empty: the program is started itself.
  std::string shell = {};
};

// Starts argv[0] (looked for on PATH when it names no folder) with the arguments argv holds,
// stdin /dev/null, stdout and stderr into the files named (stdout as how.out says). The child's id.
inline pid_t StartTool(const Strings& argv, const std::string& outFile, const std::string& errFile,
                       const Child& how = {}) {
  std::string command = how.shell;
  for (const std::string& a : argv) command += (&a == &argv.front() ? "" : " ") + ShellQuote(a);
  std::vector<std::string> words = how.shell.empty() ? argv : Strings{"/bin/sh", "-c", command};
  std::vector<char*> ptrs;
  for (std::string& w : words) ptrs.push_back(w.data());
  ptrs.push_back(nullptr);
  const pid_t pid = fork();
  if (pid != 0) return pid;
  const int in = open("/dev/null", O_RDONLY), e = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(in, 0);
  dup2(e, 2);
  switch (how.out) {
    case Child::Stdout::File: dup2(open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1); break;
    case Child::Stdout::DevFull: dup2(open("/dev/full", O_WRONLY), 1); break;
    case Child::Stdout::Closed: close(1); break;
    case Child::Stdout::ReaderGone: {
      int fds[2];
      if (pipe(fds) != 0) _exit(99);
      close(fds[0]);
      dup2(fds[1], 1);
      signal(SIGPIPE, SIG_IGN);
      break;
    }
  }
  if (how.fileSizeLimit > 0) {
    const rlimit limit{static_cast<rlim_t>(how.fileSizeLimit), static_cast<rlim_t>(how.fileSizeLimit)};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  execvp(ptrs[0], ptrs.data());
  _exit(98);
}

// The exit status of a child StartTool started, or -1.
inline int WaitTool(pid_t pid) {
  int raw = 0;
  if (pid < 0 || waitpid(pid, &raw, 0) != pid) return -1;
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// argv run as a child to its end, what it wrote read back; the files that catch it are the
// runner's own, outside any folder of the test.
inline Outcome RunTool(const Strings& argv, const Child& how = {}) {
  const TempFolder capture;
  const std::string out = capture.File("out"), err = capture.File("err");
  Outcome o;
  o.status = WaitTool(StartTool(argv, out, err, how));
  o.out = ReadWhole(out);
  o.err = ReadWhole(err);
  return o;
}

#ifdef VDX_SCORE_IN_PROCESS
// vondrel-score with the arguments run by RunScorer in this process, its streams read back.
// --codepage chooses the page for the process: it is put back to 1252, the page of a fresh
// process, after every run.
inline Outcome ScoreInProcess(Strings args) {
  args.insert(args.begin(), "vondrel-score");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  Outcome o;
  if (out == nullptr || err == nullptr) {
    ADD_FAILURE() << "no temporary file";
  } else {
    o.status = score::RunScorer(static_cast<int>(args.size()), argv.data(), out, err);
    for (const auto& [file, text] : {std::pair{out, &o.out}, std::pair{err, &o.err}}) {
      std::fflush(file);
      std::rewind(file);
      char buf[4096];
      for (size_t n; (n = std::fread(buf, 1, sizeof buf, file)) > 0;) text->append(buf, n);
    }
  }
  for (std::FILE* f : {out, err})
    if (f != nullptr) std::fclose(f);
  Text why;
  if (!SelectCodePage(1252, why)) ADD_FAILURE() << "code page 1252: " << why;
  return o;
}
#endif

}  // namespace vdx::test
