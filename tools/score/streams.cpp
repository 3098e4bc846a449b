#include "streams.h"

#ifdef _WIN32
#include <io.h>
#define VDX_ISATTY(fd) _isatty(fd)
#define VDX_FILENO(f) _fileno(f)
#else
#include <unistd.h>
#define VDX_ISATTY(fd) isatty(fd)
#define VDX_FILENO(f) fileno(f)
#endif

#include <cerrno>
#include <cstring>

#include "base/escape.h"

namespace vdx::score {

namespace {
constexpr std::string_view kProgram = "vondrel-score: ";

// Exit status 3: the files were written in full, but what goes to stdout could not be written.
constexpr int kStdoutLost = ExitStatusOf(ExitStatus::OutputLost);
}  // namespace

void Streams::Put(std::FILE* f, std::string_view text) const {
  if (std::fwrite(text.data(), 1, text.size(), f) != text.size()) Lost(f);
}

void Streams::Say(std::string_view line) const {
  std::string text(kProgram);
  text += OneLine(line);
  text += '\n';
  Put(err_, text);
}

bool Streams::ErrIsTerminal() const { return VDX_ISATTY(VDX_FILENO(err_)) != 0; }

void Streams::Status(std::string_view line) const {
  Put(err_, "\r\x1b[Kvondrel-score " + OneLine(line));
  if (std::fflush(err_) != 0) Lost(err_);
}

void Streams::ClearStatus() const { Put(err_, "\r\x1b[K"); }

void Streams::Flush() const {
  for (std::FILE* f : {out_, err_})
    if (std::fflush(f) != 0 || std::ferror(f)) Lost(f);
}

void Streams::Lost(std::FILE* f) const {
  const int e = errno;
  throw StreamLost(std::string(f == out_ ? "standard output" : "standard error") +
                   ": cannot be written: " + (e != 0 ? std::strerror(e) : "write error"));
}

// The lines below go out however the stream fares: there is no one left to tell.
int Streams::ReportLost(const StreamLost& e) const {
  std::fprintf(err_, "%s%s\n", kProgram.data(), OneLine(e.what()).c_str());
  int status = ExitStatusOf(ExitStatus::NothingDone);
  if (!written_.empty()) {
    std::fprintf(err_, "%swritten in full all the same: %s\n", kProgram.data(), OneLine(written_).c_str());
    status = kStdoutLost;
  }
  std::fflush(err_);
  return status;
}

int Streams::Report(const Failure& e) const {
  ReportOther(e.what());
  return ExitStatusOf(e.Kind);
}

void Streams::ReportOther(std::string_view what) const {
  std::fprintf(err_, "%s%s\n", kProgram.data(), OneLine(what).c_str());
  std::fflush(err_);
}

}  // namespace vdx::score
