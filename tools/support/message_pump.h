#pragma once
// The idle loop of a host: dispatches this thread's window messages for a while.
#include <cstdint>

namespace vdx::support {

// Dispatches this thread's messages for `ms` milliseconds, waiting for new ones in between.
void PumpMessages(std::uint32_t ms);

}  // namespace vdx::support
