#pragma once
// The seam between a component's state and its rendering by the window system. Components keep
// all their state in C++; a peer (only in the Win32 build) owns the system window that shows it
// and routes input back to the component. Headless, controls have no peer at all.
#include <cstdint>
#include <memory>

namespace vdx {

class TControl;

class ControlPeer {
 public:
  virtual ~ControlPeer() = default;
  // The component's state changed: render it again (invalidate; painting comes later).
  virtual void StateChanged() = 0;
  // Position, size or visibility changed.
  virtual void BoundsChanged() = 0;
  // Paint now, synchronously.
  virtual void RepaintNow() = 0;
  virtual std::uintptr_t Handle() const = 0;
};

// Creates the peer of a control whose parent (if any) already has its peer; nullptr headless.
std::unique_ptr<ControlPeer> CreatePeer(TControl& control);

}  // namespace vdx
