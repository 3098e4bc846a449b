#pragma once
// A PostgreSQL server of a test's own (tools/pg-server), which the test may stop as a crash
// would, start again, or freeze: SIGSTOP to the postmaster and every process it started, as a
// server looks that no longer answers while its machine does.
#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pg_fixture.h"

namespace vdx::pgtest {

class PrivateServer {
 public:
  PrivateServer() : state_(std::string(VDX_PG_PRIVATE_STATE) + "-" + std::to_string(getpid())) { ok_ = Run("start"); }
  ~PrivateServer() {
    Signal(SIGCONT);
    Run("stop");
  }
  PrivateServer(const PrivateServer&) = delete;
  PrivateServer& operator=(const PrivateServer&) = delete;
  bool Ok() const { return ok_; }
  std::string Dir() const { return ServerDirOf(state_); }
  bool Run(const char* command) {
    const std::string cmd = std::string("'") + VDX_PG_SERVER_SCRIPT + "' " + command + " '" + state_ + "'";
    return std::system(cmd.c_str()) == 0;
  }
  // Stops, or lets go on, the postmaster and its children; true when there was a postmaster.
  bool Freeze() { return Signal(SIGSTOP); }
  bool Thaw() { return Signal(SIGCONT); }

 private:
  bool Signal(int sig) const {
    std::ifstream pidFile(Dir() + "/data/postmaster.pid");
    long postmaster = 0;
    if (!(pidFile >> postmaster) || postmaster <= 0) return false;
    std::vector<long> pids{postmaster};
    if (DIR* proc = opendir("/proc")) {
      while (const dirent* e = readdir(proc)) {
        const long pid = std::atol(e->d_name);
        if (pid <= 0) continue;
        // /proc/PID/stat: "pid (name) state ppid ...", the name in parentheses may hold blanks.
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        std::getline(stat, line);
        const size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        char state = 0;
        long ppid = 0;
        std::istringstream rest(line.substr(close + 1));
        if (rest >> state >> ppid && ppid == postmaster) pids.push_back(pid);
      }
      closedir(proc);
    }
    for (const long pid : pids) kill(static_cast<pid_t>(pid), sig);
    return true;
  }

  std::string state_;
  bool ok_ = false;
};

}  // namespace vdx::pgtest
