#include "command_line.h"

#include <algorithm>
#include <map>

#include "base/text.h"
#include "output.h"
#include "support/program_files.h"

namespace vdx::host {

namespace {
struct Arity {
  size_t min, max;
};
const std::map<std::string, Arity>& Commands() {
  static const std::map<std::string, Arity> commands = {
      {"info", {0, 0}},    {"run", {0, 0}},         {"score", {5, 6}},      {"add", {5, 7}},
      {"replay", {0, 1}},  {"replay-from", {1, 1}}, {"grab", {1, 1}},       {"pump", {1, 1}},
      {"release", {0, 0}}, {"unload", {0, 0}},      {"wait-close", {0, 1}}, {"screenshot-wait", {1, 1}},
      {"click", {1, 1}},   {"show", {0, 0}},
  };
  return commands;
}
}  // namespace

DWORD Milliseconds(const std::string& s) {
  const auto n = BoundedNumber(s, 9);
  if (!n) throw Failure("not a number of milliseconds: " + s, FailureKind::BadArguments);
  return static_cast<DWORD>(*n);
}

void ParseCommandLine(const std::vector<std::string>& args, Options& options, std::vector<Command>& commands) {
  const std::map<std::string, std::string Options::*> valued = {{"--db", &Options::db},
                                                                {"--odbc", &Options::odbc},
                                                                {"--table", &Options::table},
                                                                {"--dll", &Options::dll},
                                                                {"--own-prefix", &Options::ownPrefix},
                                                                {"--own-continent", &Options::ownContinent},
                                                                {"--caption", &Options::caption},
                                                                {"--cty", &Options::cty}};
  const auto isPath = [](const std::string& option) {
    return option == "--db" || option == "--odbc" || option == "--dll" || option == "--cty";
  };
  using vdx::support::AnsiFromUtf8;
  const size_t argc = args.size();
  size_t i = 0;
  for (; i < argc && args[i].rfind("--", 0) == 0; i += 2) {
    if (args[i] == "--dismiss-dialogs") {
      options.dismissDialogs = true;
      --i;
      continue;
    }
    if (args[i] == "--timeout") {
      const std::string v = i + 1 < argc ? args[i + 1] : "";
      const auto seconds = BoundedNumber(v, 6);
      if (!seconds) throw Failure("--timeout takes a whole number of seconds, not " + v, FailureKind::BadArguments);
      options.waitSeconds = static_cast<int>(*seconds);
      continue;
    }
    const auto it = valued.find(args[i]);
    if (it == valued.end()) throw Failure("unknown option " + args[i], FailureKind::BadArguments);
    if (i + 1 >= argc) throw Failure("option " + args[i] + " needs a value", FailureKind::BadArguments);
    options.*(it->second) = isPath(args[i]) ? args[i + 1] : AnsiFromUtf8(args[i + 1]);
    if (it->first == "--own-prefix") options.ownPrefixGiven = true;
    if (it->first == "--own-continent") options.ownContinentGiven = true;
  }
  while (i < argc) {
    const auto it = Commands().find(args[i]);
    if (it == Commands().end()) throw Failure("unknown command " + args[i], FailureKind::BadArguments);
    Command c{args[i++], {}};
    // Arguments up to the maximum, stopping at the next command's name once the minimum is there.
    while (i < argc && c.args.size() < it->second.max &&
           (c.args.size() < it->second.min || Commands().count(args[i]) == 0))
      c.args.push_back(c.name == "replay" ? args[i++] : AnsiFromUtf8(args[i++]));
    if (c.args.size() < it->second.min)
      throw Failure("command " + c.name + " needs more arguments", FailureKind::BadArguments);
    if (c.name == "pump" || c.name == "screenshot-wait" || c.name == "wait-close")
      for (const std::string& a : c.args) Milliseconds(a);
    commands.push_back(std::move(c));
  }
  if (commands.empty()) throw Failure("no command given", FailureKind::BadArguments);
  // A replayed log file needs no database: the host then logs into an empty scratch one.
  const bool replaysFile = std::any_of(commands.begin(), commands.end(),
                                       [](const Command& c) { return c.name == "replay" && !c.args.empty(); });
  if (!options.db.empty() && !options.odbc.empty())
    throw Failure("--db and --odbc both given", FailureKind::BadArguments);
  if (options.db.empty() && options.odbc.empty() && !replaysFile)
    throw Failure("--db PATH or --odbc CONNECTION is required", FailureKind::BadArguments);
}

}  // namespace vdx::host
