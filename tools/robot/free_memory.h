#pragma once
// The heap's freed memory given back to the system, so that the robot's resident memory follows
// what it holds, not the largest request it served. glibc raises its mmap and trim thresholds
// (up to 32 and 64 MB) once a large block is freed, as a check and publish of every log frees
// many; from then on each thread's arena keeps up to 64 MB freed at its top, and a rush of small
// uploads after a publish left the robot at 100 to 250 MB instead of 35.
#include <malloc.h>

namespace vdx::robot {

// Fixed thresholds, which glibc then leaves alone: blocks of 256 KB and more mapped on their own
// (unmapped when freed), an arena's free top beyond 1 MB returned.
inline void KeepFreedMemoryBounded() {
#ifdef __GLIBC__
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
  mallopt(M_TRIM_THRESHOLD, 1024 * 1024);
#endif
}

// Returns every arena's free pages, those between blocks in use too; after a large request.
inline void ReturnFreedMemory() {
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}

}  // namespace vdx::robot
