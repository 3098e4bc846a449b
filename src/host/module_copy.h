#pragma once
// The module copy: the plug-in's own copy of the host's last record, which every entry point
// refreshes and the windows read; and the application window handle recorded at each show.
// Plain state of the UI thread, unguarded.
#include <cstdint>

#include "host/records.h"

namespace vdx {

extern TContestData ModuleCopy;
extern std::uintptr_t RecordedApplicationHandle;

// Overwrites the module copy with all bytes of the host's record.
void CopyToModule(const TContestData* data);

}  // namespace vdx
