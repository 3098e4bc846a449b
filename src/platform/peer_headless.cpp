// Headless build: controls have no system windows.
#include "platform/peer.h"

namespace vdx {

std::unique_ptr<ControlPeer> CreatePeer(TControl&) { return nullptr; }

}  // namespace vdx
