// vondrel-robot: the contest's log robot.
//
//   vondrel-robot serve --data DIR [--listen ADDR:PORT] [--database URL] --period START END
//                       --deadline WHEN [--max-upload BYTES] [--cty FILE] [--dom FILE]
//                       [--header-timeout SECONDS] [--request-timeout SECONDS]
//                       [--submissions-per-minute N]
//   vondrel-robot admin-password --data DIR [--database URL]     (the password on stdin)
//
// Exit status 0 after SIGTERM or SIGINT; 2, with one line on stderr, on a bad option; 1 when
// the robot cannot start or fails.
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "free_memory.h"
#include "robot/digest.h"
#include "robot/moments.h"
#include "robot_app.h"
#include "server.h"
#include "support/program_files.h"

namespace {

using vdx::robot::RobotOptions;

constexpr const char* kUsage =
    "usage: vondrel-robot serve --data DIR [--listen ADDR:PORT] [--database URL] --period START END "
    "--deadline WHEN [--max-upload BYTES] [--cty FILE] [--dom FILE] [--header-timeout SECONDS] "
    "[--request-timeout SECONDS] [--submissions-per-minute N]\n"
    "       vondrel-robot admin-password --data DIR [--database URL]   (reads the password from stdin)\n"
    "Times are UTC, as 2026-03-21T12:00. --listen defaults to 127.0.0.1:8080; --database to robot.db in DIR\n"
    "(postgresql://... for a PostgreSQL server); --max-upload to 5000000 bytes; a request's headers must\n"
    "arrive within --header-timeout (30 s), the whole request within --request-timeout (120 s); each address\n"
    "(behind a proxy on this machine, the one it forwards) may submit --submissions-per-minute logs a minute\n"
    "(20; 0: no limit), more get 429.\n";

struct BadOption : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::int64_t Moment(const std::string& option, const std::string& text) {
  const auto m = vdx::robot::ParseMoment(text);
  if (!m) throw BadOption(option + " takes a UTC time like 2026-03-21T12:00, not '" + text + "'");
  return *m;
}

struct Args {
  std::string command;
  RobotOptions robot;
  vdx::robot::ServerLimits limits;
  bool period = false, deadline = false;
};

Args Parse(const std::vector<std::string>& argv) {
  if (argv.empty() || (argv[0] != "serve" && argv[0] != "admin-password"))
    throw BadOption(argv.empty() ? "no command: serve or admin-password"
                                 : "unknown command '" + argv[0] + "': serve or admin-password");
  Args a;
  a.command = argv[0];
  a.robot.MaxUpload = 5'000'000;
  const bool serve = a.command == "serve";
  for (size_t i = 1; i < argv.size(); ++i) {
    const std::string& o = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argv.size()) throw BadOption("option " + o + " needs a value");
      return argv[++i];
    };
    if (o == "--data") {
      a.robot.Data = value();
    } else if (o == "--database") {
      a.robot.Database = value();
      const std::string& d = a.robot.Database;
      if (d.find("://") != std::string::npos && !d.starts_with("postgresql://") && !d.starts_with("postgres://") &&
          !d.starts_with("sqlite://"))
        throw BadOption("--database takes postgresql://... or a SQLite file, not '" + d + "'");
    } else if (o == "--listen" && serve) {
      a.robot.Listen = value();
      if (!vdx::robot::ListenAddressForm(a.robot.Listen))
        throw BadOption("--listen takes ADDR:PORT (127.0.0.1:8080, [::1]:8080), not '" + a.robot.Listen + "'");
    } else if (o == "--period" && serve) {
      a.robot.PeriodStart = Moment(o, value());
      a.robot.PeriodEnd = Moment(o, value());
      if (a.robot.PeriodEnd <= a.robot.PeriodStart) throw BadOption("--period: END must come after START");
      a.period = true;
    } else if (o == "--deadline" && serve) {
      a.robot.Deadline = Moment(o, value());
      a.deadline = true;
    } else if (o == "--max-upload" && serve) {
      const std::string v = value();
      long long n = 0;
      if (!vdx::TryTextToInt(v, n) || n < 1024 || n > (1LL << 30))
        throw BadOption("--max-upload takes a number of bytes from 1024 to 1073741824, not '" + v + "'");
      a.robot.MaxUpload = static_cast<std::size_t>(n);
    } else if ((o == "--header-timeout" || o == "--request-timeout") && serve) {
      const std::string v = value();
      long long n = 0;
      if (!vdx::TryTextToInt(v, n) || n < 1 || n > 3600)
        throw BadOption(o + " takes a number of seconds from 1 to 3600, not '" + v + "'");
      (o == "--header-timeout" ? a.limits.HeaderSeconds : a.limits.RequestSeconds) = static_cast<unsigned>(n);
    } else if (o == "--submissions-per-minute" && serve) {
      const std::string v = value();
      const auto n = vdx::BoundedNumber(v, 6);
      if (!n) throw BadOption("--submissions-per-minute takes a whole number (0: no limit), not '" + v + "'");
      a.robot.SubmissionsPerMinute = static_cast<int>(*n);
    } else if (o == "--cty" && serve) {
      a.robot.Cty = value();
    } else if (o == "--dom" && serve) {
      a.robot.Dom = value();
      if (!std::filesystem::is_regular_file(a.robot.Dom)) throw BadOption("--dom " + a.robot.Dom + ": no such file");
    } else {
      throw BadOption("unknown option " + o + " for " + a.command);
    }
  }
  if (a.robot.Data.empty()) throw BadOption(a.command + " needs --data DIR");
  if (serve && !a.period) throw BadOption("serve needs --period START END");
  if (serve && !a.deadline) throw BadOption("serve needs --deadline WHEN");
  if (serve && a.robot.Deadline < a.robot.PeriodEnd) throw BadOption("--deadline comes before the period's end");
  std::error_code ec;
  std::filesystem::create_directories(a.robot.Data, ec);
  if (!std::filesystem::is_directory(a.robot.Data, ec))
    throw BadOption("--data " + a.robot.Data.string() + ": no folder, and none can be made");
  return a;
}

int AdminPassword(const Args& a) {
  std::string password;
  std::getline(std::cin, password);
  if (!password.empty() && password.back() == '\r') password.pop_back();
  if (password.size() < 10) {
    std::fprintf(stderr, "vondrel-robot: the password needs at least 10 characters\n");
    return 2;
  }
  auto store = vdx::robot::OpenStore(a.robot.Data.string(), a.robot.Database);
  store->SetSetting("admin_password", vdx::robot::PasswordHash(password));
  std::printf("vondrel-robot: the organisers' password is set\n");
  return 0;
}

int Serve(const Args& a) {
  vdx::logs::CtyDat cty = [&] {
    try {
      return vdx::support::LoadCtyDat(a.robot.Cty);
    } catch (const std::exception& e) {
      throw BadOption(e.what());
    }
  }();
  std::optional<std::unordered_set<vdx::Text>> codes;
  if (!a.robot.Dom.empty()) {
    try {
      codes = vdx::robot::LoadOblastCodes(a.robot.Dom);
    } catch (const std::exception& e) {
      throw BadOption(e.what());
    }
  }
  // Opened before the signals are blocked: a database server that does not answer holds the
  // start-up, and Ctrl-C or SIGTERM must still end it.
  std::unique_ptr<vdx::robot::Store> store = vdx::robot::OpenStore(a.robot.Data.string(), a.robot.Database);
  // The signals that end the robot are taken by this thread alone, with sigwait; every thread
  // started from here on has them blocked.
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTERM);
  sigaddset(&stop, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);
  signal(SIGPIPE, SIG_IGN);
  vdx::robot::KeepFreedMemoryBounded();
  vdx::robot::Robot robot(a.robot, std::move(store), std::move(cty), std::move(codes));
  {
    vdx::robot::Server server(robot, a.robot.Listen, a.limits);
    const std::string& l = a.robot.Listen;
    std::printf("vondrel-robot: serving on http://%s:%u/\n", l.substr(0, l.rfind(':')).c_str(), server.Port());
    std::fflush(stdout);
    int signal = 0;
    sigwait(&stop, &signal);
  }  // the server stops here: open requests are answered, no new one taken
  std::printf("vondrel-robot: stopped\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  try {
    const Args a = Parse(args);
    return a.command == "serve" ? Serve(a) : AdminPassword(a);
  } catch (const BadOption& e) {
    std::fprintf(stderr, "vondrel-robot: %s\n", e.what());
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vondrel-robot: %s\n", e.what());
    return 1;
  }
}
