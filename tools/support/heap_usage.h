#pragma once
// What a process's heaps hold: the figure a leak check of a load and unload cycle compares.

namespace vdx::support {

// The bytes in use in every heap of the process.
long long HeapBytesInUse();

}  // namespace vdx::support
