// vondrel-host: a small logging host for the plug-in. It loads VondrelDXContest.dll, opens the
// log database through ODBC and drives the entry points the way a logger does, one command
// after another, printing one line per command.
//
//   vondrel-host --db /unix/path/log.db | --odbc CONNECTION  [--table Log] [--dll path] [--own-prefix UR]
//                [--own-continent EU] [--caption TEXT] [--timeout SECONDS] [--dismiss-dialogs]
//                COMMAND...
//   vondrel-host --version
//
// --odbc takes any ODBC connection string instead of a SQLite file (a log on a PostgreSQL server).
// --timeout SECONDS (default 5; 0: the driver's own) bounds how long the host's connection to a
// SQLite log waits for a lock another program holds, its connect included, and how long the
// connect of --odbc waits for the server (the login timeout).
//
// --dismiss-dialogs closes the plug-in's message boxes (pressing their default button) and
// prints a line "dialog: CAPTION: TEXT" for each after the command that showed it; without it
// a message box waits for the operator.
//
// Commands (run in order):
//   info                                    _GetInfo
//   run                                     open the database, _Run, show the window's caption
//   score CALL BAND MODE PREFIX CONT [REPORT]              _GetScore
//   add CALL BAND MODE PREFIX CONT [REPORT] [MAINPREFIX]   _AddQSO
//   replay                                  every row of the table, in QSOId (or rowid) order,
//                                           through _GetScore then _AddQSO
//   replay FILE                             every QSO of an ADIF or Cabrillo log, in file order,
//                                           through _GetScore then _AddQSO (after run, when no
//                                           window is open); then the window's score line. The
//                                           countries come from cty.dat (--cty FILE, default
//                                           Debian's), the own station from the log's callsign
//                                           unless --own-prefix/--own-continent are given. Without
//                                           --db the host logs into an empty scratch database.
//   replay-from TABLE                       the same with the rows of another table
//   grab MAINPREFIX                         _GrabNumber
//   pump MS                                 message loop for MS milliseconds
//   release                                 _Release
//   unload                                  FreeLibrary
//   wait-close [MS]                         message loop until the window is closed (default 60000)
//   screenshot-wait MS                      message loop while an external tool captures the screen
//   click CAPTION                           click the statistics window's control with that caption
//   show                                    print the score line the statistics window shows
//
// Exit status 0 on success, 1 on a bad argument, a DLL that cannot be loaded or an ODBC failure.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "command_line.h"
#include "output.h"
#include "session.h"
#include "support/dialog_watcher.h"
#include "support/program_files.h"
#include "vondrel_version.h"

using namespace vdx::host;

int main(int argc, char** argv) {
  const std::vector<std::string> args = vdx::support::Utf8Arguments(argc, argv);
  if (args.size() == 1 && args[0] == "--version") {
    std::printf("vondrel-host %s\n%s\n", VDX_VERSION, vdx::support::CtyDatLine().c_str());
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
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vondrel-host: %s\n", e.what());
    return 1;
  }
}
