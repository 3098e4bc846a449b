// vondrel-score: scores a Vondrel DX Contest log with the plug-in's contest core and prints what
// the statistics window shows (its grid and score line), then a summary line; imports a log into
// a SQLite table of the host's layout; checks a whole contest's logs against each other.
//
//   vondrel-score LOG [options]                   LOG: ADIF, Cabrillo or SQLite, told by content
//   vondrel-score --odbc "CONNECTION STRING" [options]              (score_command.h)
//   vondrel-score import LOG OUT.db [options]                       (import_command.h)
//   vondrel-score check LOG|FOLDER... --out DIR [options]           (check_command.h)
//   vondrel-score --help | --version
//
// Exit statuses: failure.h.
#include "scorer.h"

#include <cstdlib>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/escape.h"
#include "base/text.h"
#include "check_command.h"
#include "failure.h"
#include "import_command.h"
#include "score_command.h"
#include "streams.h"
#include "subcommand.h"
#include "support/program_files.h"
#include "vondrel_version.h"

namespace vdx::score {

namespace {

struct Subcommand {
  std::string_view name;  // its first argument
  std::string (*help)();
  ParseFunction parse;
};

// Scoring takes the log first, and is what a command line naming no subcommand asks for.
constexpr Subcommand kScore{"", ScoreHelp, ParseScore};
constexpr Subcommand kSubcommands[] = {
    {"import", ScoreHelp, ParseImport},
    {"check", CheckHelp, ParseCheck},
};

const Subcommand& Choose(std::span<const std::string>& args) {
  if (!args.empty())
    for (const Subcommand& s : kSubcommands)
      if (args.front() == s.name) {
        args = args.subspan(1);
        return s;
      }
  return kScore;
}

// The code page the logs' texts are in, for the comparisons and the files written: chosen here,
// once, before the run reads a log.
void SelectLogCodePage(const RunOptions& o) {
  if (!o.codePage) return;
  Text why;
  if (!SelectCodePage(*o.codePage, why)) throw Failure("--codepage: " + why, FailureKind::BadArguments);
}

int Run(std::span<const std::string> args, Streams& io) {
  if (args.size() == 1 && args.front() == "--version") {
    io.Out(std::string("vondrel-score ") + VDX_VERSION + "\n" + OneLine(support::CtyDatLine()) + "\n");
    return ExitStatusOf(ExitStatus::Done);
  }
  const Subcommand& command = Choose(args);
  const ParsedRun parsed = command.parse(args);
  SelectLogCodePage(parsed.common);
  if (parsed.common.help) {
    io.Out(command.help());
    return ExitStatusOf(ExitStatus::Done);
  }
  return parsed.run(io);
}

}  // namespace

int RunScorer(int argc, char** argv, std::FILE* out, std::FILE* err) {
  Streams io(out, err);
  try {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const int status = Run(args, io);
    io.Flush();
    return status;
  } catch (const Unanswered& e) {
    // A thread of ours is still blocked in the database driver: end before the destructors and
    // exit handlers that would wait for it or free what it uses.
    io.Report(e);
    std::fflush(out);
    std::_Exit(ExitStatusOf(ExitStatus::NothingDone));
  } catch (const StreamLost& e) {
    return io.ReportLost(e);
  } catch (const Failure& e) {
    return io.Report(e);
  } catch (const std::bad_alloc&) {
    io.ReportOther("out of memory: the log is too large for the memory at hand");
  } catch (const std::exception& e) {
    io.ReportOther(e.what());
  }
  return ExitStatusOf(ExitStatus::NothingDone);
}

}  // namespace vdx::score
