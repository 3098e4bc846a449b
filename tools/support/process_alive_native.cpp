#include "support/process_alive.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace vdx::support {

long long OwnProcessId() { return getpid(); }

bool ProcessRunning(long long pid) {
  if (pid <= 0 || pid > INT_MAX) return false;
  return kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

}  // namespace vdx::support
