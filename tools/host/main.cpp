// vondrel-host: a small logging host for the plug-in. It loads VondrelDXContest.dll, opens the
// log database through ODBC and drives the entry points the way a logger does, one command
// after another, printing one line per command. kHelp below is its manual.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "command_line.h"
#include "output.h"
#include "session.h"
#include "support/console_text.h"
#include "support/dialog_watcher.h"
#include "support/program_files.h"
#include "vondrel_version.h"

using namespace vdx::host;

namespace {

constexpr const char* kHelp =
    "vondrel-host drives VondrelDXContest.dll the way a Windows logging program does: it opens the\n"
    "log database through ODBC, loads the DLL and runs the commands in order, printing one line per\n"
    "command. It is a test bench for host authors and for the plug-in, not a logger.\n"
    "\n"
    "usage: vondrel-host.exe --db LOG.db [options] COMMAND...\n"
    "       vondrel-host.exe --odbc CONNECTION [options] COMMAND...\n"
    "       vondrel-host.exe [options] replay LOG.adi [COMMAND...]\n"
    "       vondrel-host.exe --help | --version\n"
    "\n"
    "options (before the commands):\n"
    "  --db LOG.db           a SQLite log, through the 32-bit SQLite3 ODBC driver; under Wine the\n"
    "                        host hands the file's Linux path to the Linux driver\n"
    "  --odbc CONNECTION     any ODBC connection string instead (a log on a PostgreSQL server);\n"
    "                        under Wine a Database= path in it must be the Linux path\n"
    "  --table NAME          the log table (default Log)\n"
    "  --dll PATH            the plug-in (default VondrelDXContest.dll beside this program)\n"
    "  --own-prefix PFX      OwnDxccPrefix of the record (default UR)\n"
    "  --own-continent CC    OwnContinent of the record (default EU)\n"
    "  --caption TEXT        CaptionPrefix of the record (default Host)\n"
    "  --cty FILE            the country file of replay FILE (default cty.dat beside this program)\n"
    "  --timeout SECONDS     how long the host's connect waits for a lock another program holds on\n"
    "                        a SQLite log, or for the server of --odbc (default 5; 0: the driver's)\n"
    "  --dismiss-dialogs     close the plug-in's message boxes, printing \"dialog: CAPTION: TEXT\"\n"
    "                        for each; without it a box waits for the operator, so run first checks\n"
    "                        that the table and its eight columns are there and refuses if not\n"
    "\n"
    "commands (run in order):\n"
    "  info                  _GetInfo\n"
    "  run                   connect, _Run, print the window's handle and caption\n"
    "  score CALL BAND MODE PREFIX CONT [REPORT]             _GetScore\n"
    "  add CALL BAND MODE PREFIX CONT [REPORT] [MAINPREFIX]  _AddQSO (the host writes no row: a\n"
    "                        logger writes each QSO to its table, which Recalc re-scores)\n"
    "  replay                every row of the table, in QSOId (or rowid) order, through _GetScore\n"
    "                        then _AddQSO\n"
    "  replay FILE           every QSO of an ADIF or Cabrillo log, in file order, the same way\n"
    "                        (after run, when no window is open), then the window's score line;\n"
    "                        countries from cty.dat, the own station from the log's callsign\n"
    "                        unless --own-prefix/--own-continent are given; without --db the\n"
    "                        host logs into an empty scratch database\n"
    "  replay-from TABLE     the same with the rows of another table\n"
    "  grab MAINPREFIX       _GrabNumber\n"
    "  show                  print the score line the statistics window shows\n"
    "  click CAPTION         click the statistics window's control with that caption\n"
    "  pump MS               run the message loop for MS milliseconds\n"
    "  wait-close [MS]       run it until the window is closed (default 60000)\n"
    "  screenshot-wait MS    run it while an outside tool captures the screen\n"
    "  release               _Release\n"
    "  unload                FreeLibrary\n"
    "\n"
    "exit status: 0 every command ran; 1 a bad argument, a DLL that cannot be loaded, a log table\n"
    "that run refuses, or a database failure (one line on stderr).\n";

// Every failure ends the host with status 1, whatever its kind: a host author reads the line.
constexpr int ExitStatusOf(vdx::support::FailureKind) { return 1; }

}  // namespace

int main(int argc, char** argv) {
  // A Windows console gets the text as UTF-16, whatever its code page; files and pipes the bytes.
  const vdx::support::ConsoleText console;
  const std::vector<std::string> args = vdx::support::Utf8Arguments(argc, argv);
  if (args.size() == 1 && args[0] == "--version") {
    std::printf("vondrel-host %s\n%s\n", VDX_VERSION, vdx::support::CtyDatLine().c_str());
    return 0;
  }
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::printf("%s", kHelp);
    return 0;
  }
  try {
    Options options;
    std::vector<Command> commands;
    ParseCommandLine(args, options, commands);
    Session session(options);
    std::unique_ptr<vdx::support::DialogWatcher> watcher;
    if (options.dismissDialogs) watcher = std::make_unique<vdx::support::DialogWatcher>();
    size_t dialogsShown = 0;
    for (const Command& c : commands) {
      session.Execute(c);
      if (watcher == nullptr) continue;
      const auto seen = watcher->Seen();
      for (; dialogsShown < seen.size(); ++dialogsShown) {
        std::string text = seen[dialogsShown].text;
        for (char& ch : text)
          if (ch == '\n' || ch == '\r') ch = ' ';
        Say("dialog: " + seen[dialogsShown].caption + ": " + text);
      }
    }
    return 0;
  } catch (const Failure& e) {
    Complain(e.what());
    return ExitStatusOf(e.Kind);
  } catch (const std::exception& e) {
    Complain(e.what());
    return 1;
  }
}
