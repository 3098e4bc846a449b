// Headless build: controls have no system windows.
#include "widgets/peer.h"

namespace vdx {

std::unique_ptr<ControlPeer> CreatePeer(TControl&) { return nullptr; }

}  // namespace vdx
