#pragma once
// The host's command line: options, then commands run in order, each with its arguments.
#include <windows.h>

#include <string>
#include <vector>

#include "scoring/contest_rules.h"

namespace vdx::host {

struct Options {
  std::string db, odbc, table = "Log", dll, ownPrefix = Text(VondrelDx().HomePrefix),
                        ownContinent = Text(VondrelDx().HomeContinent), caption = "Host", cty;
  bool dismissDialogs = false;
  // How long the host's own connect waits: for a lock another program holds on the log file (the
  // SQLite driver's Timeout, which then bounds the host's connection as its owner's setting), or
  // for a server to answer (the login timeout of --odbc).
  int waitSeconds = 5;
  // Given on the command line: a replayed log file's own callsign does not override them.
  bool ownPrefixGiven = false, ownContinentGiven = false;
};

struct Command {
  std::string name;
  std::vector<std::string> args;
};

// args: the arguments after the program's name, UTF-8. The paths (--db, --odbc, --dll, --cty, the
// file of replay) stay UTF-8; every other value goes into the plug-in's records and becomes a text of the
// ANSI code page, as a logger's texts are. Throws Failure on an unknown option or command, a
// missing value or a bad number, before anything runs.
void ParseCommandLine(const std::vector<std::string>& args, Options& options, std::vector<Command>& commands);

// A number of milliseconds; throws Failure for anything else.
DWORD Milliseconds(const std::string& s);

}  // namespace vdx::host
