#include <windows.h>

#include "support/heap_usage.h"

namespace vdx::support {

long long HeapBytesInUse() {
  HANDLE heaps[256];
  const DWORD n = GetProcessHeaps(256, heaps);
  long long total = 0;
  for (DWORD i = 0; i < n && i < 256; ++i) {
    PROCESS_HEAP_ENTRY e{};
    HeapLock(heaps[i]);
    while (HeapWalk(heaps[i], &e))
      if ((e.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0) total += e.cbData;
    HeapUnlock(heaps[i]);
  }
  return total;
}

}  // namespace vdx::support
