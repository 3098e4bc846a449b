/*
 * Defines the module-wide state, zeroed at load; a null record leaves the previous copy in place.
 */
#include "plugin/module_state.h"

#include <cstring>

namespace vdx {

TContestData ModuleCopy{};
TfmMainForm* fmMainForm = nullptr;
TfmDomList* fmDomList = nullptr;
std::uintptr_t RecordedApplicationHandle = 0;

void CopyToModule(const TContestData* data) {
  if (data != nullptr) std::memcpy(&ModuleCopy, data, sizeof(TContestData));
}

}  // namespace vdx
