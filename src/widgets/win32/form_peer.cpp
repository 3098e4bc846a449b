// The peer of a form: a top-level window with the form's frame, caption and z-order.
#include "widgets/form.h"
#include "widgets/win32/form_peers.h"
#include "widgets/win32/module.h"

namespace vdx::win32 {

namespace {
// Without WS_THICKFRAME the operator cannot size the window by its border.
DWORD FormStyle(const TForm& f) {
  DWORD s = WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  if (f.BorderIconMinimize) s |= WS_MINIMIZEBOX;
  if (f.BorderIconMaximize) s |= WS_MAXIMIZEBOX;
  if (f.BorderStyle == TBorderStyle::Sizeable) s |= WS_THICKFRAME;
  return s;
}
DWORD FormExStyle(const TForm& f) { return f.StayOnTop ? WS_EX_TOPMOST : 0u; }
}  // namespace

// The styles are computed before any window exists, because FrameInsets needs them to work out the
// form's outer size.
FormPeer::FormPeer(TForm& form) : WindowPeer(form), form_(form), style_(FormStyle(form)), exStyle_(FormExStyle(form)) {}

// The form takes its outer size from this peer's frame first, then the window is made with it.
void FormPeer::Attached() {
  const char* cls = EnsureWindowClass("Form", &WindowPeer::Proc, CS_DBLCLKS, nullptr, nullptr);
  // FrameChanged can change the form's bounds; the flag keeps BoundsChanged from acting on that.
  syncing_ = true;
  form_.FrameChanged();
  syncing_ = false;
  // Created without WS_VISIBLE; BoundsChanged shows it once the form is visible. The peer travels
  // along as the creation parameter.
  CreateWindowExA(exStyle_, cls, form_.Caption().c_str(), style_, form_.Left(), form_.Top(), form_.Width(),
                  form_.Height(), nullptr, nullptr, ModuleInstance(), static_cast<WindowPeer*>(this));
}

std::optional<TRect> FormPeer::FrameInsets() const {
  // Growing an empty rectangle leaves just the frame: {-8, -31, 8, 8} gives widths of 8, 31, 8 and
  // 8.
  RECT rc{0, 0, 0, 0};
  AdjustWindowRectEx(&rc, style_, FALSE, exStyle_);
  return TRect{-rc.left, -rc.top, rc.right, rc.bottom};
}

void FormPeer::BoundsChanged() {
  if (hwnd_ == nullptr || syncing_) return;
  // The calls below send WM_SIZE and WM_MOVE before they return; the flag marks those as the
  // program's own changes, so they do not come back here or count as the operator's.
  syncing_ = true;
  if (!form_.Visible()) {
    ShowWindow(hwnd_, SW_HIDE);
  } else if (form_.WindowState() == TWindowState::Minimized) {
    if (!IsWindowVisible(hwnd_)) ShowWindow(hwnd_, SW_SHOWNORMAL);
    if (!IsIconic(hwnd_)) ShowWindow(hwnd_, SW_MINIMIZE);
  } else {
    // Restored first, so the bounds apply to a normal window.
    if (IsIconic(hwnd_)) ShowWindow(hwnd_, SW_RESTORE);
    SetWindowPos(hwnd_, form_.StayOnTop ? HWND_TOPMOST : HWND_TOP, form_.Left(), form_.Top(), form_.Width(),
                 form_.Height(), SWP_SHOWWINDOW);
  }
  syncing_ = false;
}

void FormPeer::TakeSystemBounds() {
  // A minimised window reports a placeholder position, which must not replace the form's real
  // bounds.
  if (IsIconic(hwnd_)) return;
  RECT wr, cr;
  GetWindowRect(hwnd_, &wr);
  GetClientRect(hwnd_, &cr);
  syncing_ = true;
  form_.SystemBoundsChanged({wr.left, wr.top, wr.right, wr.bottom}, cr.right, cr.bottom);
  syncing_ = false;
}

bool FormPeer::HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  switch (msg) {
    case WM_CLOSE:
      form_.Close();
      result = 0;
      return true;
    case WM_SYSCOMMAND:
      if (form_.SysCommand(static_cast<unsigned>(wp))) {
        result = 0;
        return true;
      }
      return false;
    case WM_SIZE: {
      // Read before the flag is set below, otherwise every size change would look like the
      // program's own.
      const bool fromSystem = !syncing_;
      syncing_ = true;
      // A maximised window counts as Normal here.
      form_.SystemStateChanged(wp == SIZE_MINIMIZED ? TWindowState::Minimized : TWindowState::Normal);
      syncing_ = false;
      TakeSystemBounds();
      // Changes by the program are not settled placements, and those within a drag wait for
      // WM_EXITSIZEMOVE.
      if (fromSystem && !moving_) form_.PlacementSettled();
      return false;
    }
    case WM_MOVE: {
      const bool fromSystem = !syncing_;
      TakeSystemBounds();
      if (fromSystem && !moving_) form_.PlacementSettled();
      return false;
    }
    // The operator drags or sizes the window: saved once, when the drag ends.
    case WM_ENTERSIZEMOVE: moving_ = true; return false;
    case WM_EXITSIZEMOVE:
      moving_ = false;
      form_.PlacementSettled();
      return false;
    default: return WindowPeer::HandleMessage(msg, wp, lp, result);
  }
}

}  // namespace vdx::win32
