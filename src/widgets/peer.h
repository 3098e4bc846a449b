#pragma once
// The seam between a component's state and its rendering by the window system. Components keep
// all their state in C++; a peer (only in the Win32 build) owns the system window that shows it
// and routes input back to the component. Headless, controls have no peer at all, and what a
// peer would measure comes from the headless metrics (see each question's default below).
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "widgets/graphics.h"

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
  // The control holds this peer now: a peer whose window needs the peer's own answers (a form's
  // frame) makes its window here.
  virtual void Attached() {}
  // The widths of a top-level window's frame around its client area (left, top, right, bottom);
  // none: the control's headless frame applies.
  virtual std::optional<TRect> FrameInsets() const { return std::nullopt; }
  // Width and height of a text in a font as the window system draws it; none: headless metrics.
  virtual std::optional<TRect> TextExtent(std::string_view, const TFont&) const { return std::nullopt; }
};

// Creates the peer of a control whose parent (if any) already has its peer; nullptr headless.
std::unique_ptr<ControlPeer> CreatePeer(TControl& control);

}  // namespace vdx
