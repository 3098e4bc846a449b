/*
 * Copies the host's record byte for byte; a null pointer leaves the previous copy standing.
 */
#include "host/module_copy.h"

#include <cstring>

namespace vdx {

TContestData ModuleCopy{};
std::uintptr_t RecordedApplicationHandle = 0;

void CopyToModule(const TContestData* data) {
  if (data != nullptr) std::memcpy(&ModuleCopy, data, sizeof(TContestData));
}

}  // namespace vdx
