#include <windows.h>

#include "base/win32/handles.h"
#include "support/process_alive.h"

namespace vdx::support {

long long OwnProcessId() { return GetCurrentProcessId(); }

bool ProcessRunning(long long pid) {
  if (pid <= 0 || pid > 0xFFFFFFFFLL) return false;
  const HANDLE h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
  if (h == nullptr) return GetLastError() != ERROR_INVALID_PARAMETER;  // no such process: the only "gone"
  const win32::FileHandle process(h);
  DWORD code = 0;
  // A process that ended with the code STILL_ACTIVE reads as running: its folder merely stays.
  return !GetExitCodeProcess(process.get(), &code) || code == STILL_ACTIVE;
}

}  // namespace vdx::support
