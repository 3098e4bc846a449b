#pragma once
// Module-wide state: the module copy of the host's record, the two window references and the
// recorded application window handle. Plain state of the UI thread, unguarded.
#include <cstdint>

#include "plugin/records.h"

namespace vdx {

class TfmMainForm;
class TfmDomList;

extern TContestData ModuleCopy;
extern TfmMainForm* fmMainForm;
extern TfmDomList* fmDomList;
extern std::uintptr_t RecordedApplicationHandle;

// Overwrites the module copy with all bytes of the host's record.
void CopyToModule(const TContestData* data);

}  // namespace vdx
