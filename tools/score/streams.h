#pragma once
// The one message channel of vondrel-score's subcommands (score, import, check): what goes to
// stdout and every line to stderr, each line one line whatever the bytes it quotes (OneLine),
// every write checked. Output that never arrived (a full disk, a closed stream, a reader gone)
// fails the run, so that the exit status never claims it; where the run's files were written in
// full and only stdout's report on them was lost, the status says so (ReportLost).
#include <cstdio>
#include <string>
#include <string_view>

#include "failure.h"

namespace vdx::score {

// A standard stream that could not be written.
struct StreamLost : Failure {
  using Failure::Failure;
};

class Streams {
 public:
  Streams(std::FILE* out, std::FILE* err) : out_(out), err_(err) {}

  // Text on stdout, or on stderr where stdout carries an output of its own (--qsos -).
  void Out(std::string_view text) const { Put(out_, text); }
  void ErrText(std::string_view text) const { Put(err_, text); }
  // A message: one line on stderr, after the program's name.
  void Say(std::string_view line) const;
  // A line that the terminal rewrites in place (how far a long run is), for stderr only where
  // it is a terminal; ClearStatus() takes it away again.
  bool ErrIsTerminal() const;
  void Status(std::string_view line) const;
  void ClearStatus() const;
  // Whatever is still buffered, written out.
  void Flush() const;

  // What the run has written in full where stdout carries only the report on it (the grid, the
  // line of import, the check's summary): set, a stream lost after it is exit status 3, not 1.
  void Written(std::string what) { written_ = std::move(what); }
  // The lines and the exit status of a run whose stream was lost.
  int ReportLost(const StreamLost& e) const;
  // The line and the exit status of a run that failed.
  int Report(const Failure& e) const;
  // The line of a run that failed otherwise; its status is 1.
  void ReportOther(std::string_view what) const;

 private:
  void Put(std::FILE* f, std::string_view text) const;
  [[noreturn]] void Lost(std::FILE* f) const;

  std::FILE* out_;
  std::FILE* err_;
  std::string written_;
};

}  // namespace vdx::score
