// Whether a handle points at readable memory, asked of the kernel: a write() from unreadable
// memory fails with EFAULT instead of raising a signal.
#include <unistd.h>

#include "logdb/odbc.h"

namespace vdx::odbc {

namespace {
// The type field at the start of the driver manager's handle: what it reads before it knows.
constexpr size_t kProbeBytes = sizeof(int);
}  // namespace

bool HandleReadable(SQLHANDLE handle) {
  if (handle == nullptr) return false;
  int fds[2];
  if (pipe(fds) != 0) return true;  // no way to ask: leave it to the driver manager
  const ssize_t n = write(fds[1], handle, kProbeBytes);
  close(fds[0]);
  close(fds[1]);
  return n == static_cast<ssize_t>(kProbeBytes);
}

}  // namespace vdx::odbc
