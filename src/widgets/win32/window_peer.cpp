/*
 * Ties a control to its system window in both directions. A window property leads from the handle
 * to the peer, and Proc uses it to send each message to HandleMessage first and to the default
 * procedure if that declines. Changes in the control travel the other way through StateChanged and
 * BoundsChanged. Fonts come from a cache shared by all canvases, which stays filled until
 * ReleaseCachedFonts.
 */
#include "widgets/win32/window_peer.h"

#include <map>
#include <tuple>

#include "widgets/application.h"
#include "base/fpu_guard.h"
#include "widgets/win32/gdi_handles.h"
#include "widgets/win32/module.h"

namespace vdx::win32 {

namespace {
constexpr const char* kPeerProp = "Vondrel.Peer";

using FontKey = std::tuple<Text, int, bool>;
std::map<FontKey, GdiObject>& Fonts() {
  static std::map<FontKey, GdiObject> m;
  return m;
}
}  // namespace

void ConstructFontCache() { Fonts(); }

COLORREF ToColorRef(TColor c) {
  // With the system flag set, the low byte is an index for GetSysColor; otherwise the low 24 bits
  // are the colour itself, so 0x0000FF is red.
  if ((c & clSystemFlag) != 0) return GetSysColor(static_cast<int>(c & 0xFFu));
  return static_cast<COLORREF>(c & 0xFFFFFFu);
}

HFONT FontFor(const TFont& f) {
  // Colour is left out of the key because WriteText sets it on the device context: red and black
  // text of one face, height and weight share a font.
  FontKey key{f.Name, f.Height, f.Bold};
  auto it = Fonts().find(key);
  if (it == Fonts().end()) {
    HFONT h = CreateFontA(f.Height, 0, 0, 0, f.Bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                          OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                          f.Name.c_str());
    it = Fonts().emplace(key, GdiObject(h)).first;
  }
  return static_cast<HFONT>(it->second.get());
}

void ReleaseCachedFonts() { Fonts().clear(); }

WindowPeer::~WindowPeer() {
  if (hwnd_ != nullptr) {
    // Detach before destroying: DestroyWindow sends messages synchronously, and with the property
    // gone Proc no longer finds this half-destroyed peer and falls through to DefWindowProcA.
    HWND h = hwnd_;
    hwnd_ = nullptr;
    RemovePropA(h, kPeerProp);
    if (baseProc_ != nullptr) SetWindowLongPtrA(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(baseProc_));
    if (GetWindowThreadProcessId(h, nullptr) == GetCurrentThreadId()) {
      DestroyWindow(h);
    } else {
      // Another thread (one unloading the module, say) cannot destroy the window: hand it to
      // the system's default procedure, which closes a top-level window on its own thread.
      if (baseProc_ == nullptr) SetWindowLongPtrA(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DefWindowProcA));
      if (GetParent(h) == nullptr) PostMessageA(h, WM_CLOSE, 0, 0);
    }
  }
}

WindowPeer* WindowPeer::FromWindow(HWND hwnd) {
  return hwnd == nullptr ? nullptr : static_cast<WindowPeer*>(GetPropA(hwnd, kPeerProp));
}

void WindowPeer::Attach(HWND hwnd) {
  hwnd_ = hwnd;
  // Record what the window starts with, so that the first StateChanged sends only real
  // differences.
  shownCaption_ = control_.Caption();
  shownEnabled_ = control_.Enabled();
  SetPropA(hwnd, kPeerProp, this);
}

void WindowPeer::CreateChild(const char* className, DWORD style, DWORD exStyle) {
  HWND parent = control_.Parent() != nullptr ? reinterpret_cast<HWND>(control_.Parent()->Handle()) : nullptr;
  if (control_.Visible()) style |= WS_VISIBLE;
  if (!control_.Enabled()) style |= WS_DISABLED;
  // For a class using Proc, the last argument arrives in WM_NCCREATE and the peer is attached
  // before this call returns.
  HWND h = CreateWindowExA(exStyle, className, control_.Caption().c_str(), style | WS_CHILD | WS_CLIPSIBLINGS,
                           control_.Left(), control_.Top(), control_.Width(), control_.Height(), parent, nullptr,
                           ModuleInstance(), this);
  if (h != nullptr && FromWindow(h) == nullptr) Attach(h);  // a system class: no WM_NCCREATE of ours
}

LRESULT WindowPeer::CallDefault(UINT msg, WPARAM wp, LPARAM lp) {
  if (baseProc_ != nullptr) return CallWindowProcA(baseProc_, hwnd_, msg, wp, lp);
  return DefWindowProcA(hwnd_, msg, wp, lp);
}

void WindowPeer::StateChanged() {
  if (hwnd_ == nullptr) return;
  if (control_.Caption() != shownCaption_) {
    // Stored before the call, since SetWindowTextA sends a message at once and a nested
    // StateChanged must find nothing left to do.
    shownCaption_ = control_.Caption();
    SetWindowTextA(hwnd_, shownCaption_.c_str());
  }
  if (control_.Enabled() != shownEnabled_) {
    shownEnabled_ = control_.Enabled();
    EnableWindow(hwnd_, shownEnabled_);
  }
  if (!invalid_) {
    invalid_ = true;
    InvalidateRect(hwnd_, nullptr, TRUE);
  }
}

void WindowPeer::BoundsChanged() {
  // While the control is being updated from its window, pushing the bounds back would echo the
  // same change.
  if (hwnd_ == nullptr || syncing_) return;
  SetWindowPos(hwnd_, nullptr, control_.Left(), control_.Top(), control_.Width(), control_.Height(),
               SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(hwnd_, control_.Visible() ? SW_SHOWNA : SW_HIDE);
}

void WindowPeer::RepaintNow() {
  // The redraw below covers everything pending, so the next StateChanged must be free to
  // invalidate again.
  invalid_ = false;
  if (hwnd_ != nullptr) RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void WindowPeer::FillBackground(HDC dc, COLORREF color) {
  RECT rc;
  GetClientRect(hwnd_, &rc);
  GdiObject brush(CreateSolidBrush(color));
  ::FillRect(dc, &rc, static_cast<HBRUSH>(brush.get()));
}

bool WindowPeer::HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  switch (msg) {
    case WM_ERASEBKGND:
      FillBackground(reinterpret_cast<HDC>(wp), ToColorRef(control_.Color));
      // A nonzero result tells the system that the background is already erased.
      result = 1;
      return true;
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM: {
      // Reflect a child's notification to the child's own peer.
      HWND child = msg == WM_COMMAND  ? reinterpret_cast<HWND>(lp)
                   : msg == WM_NOTIFY ? reinterpret_cast<NMHDR*>(lp)->hwndFrom
                                      : reinterpret_cast<DRAWITEMSTRUCT*>(lp)->hwndItem;
      // A menu command carries a null handle in lp, so no peer is found and the message takes the
      // default path.
      WindowPeer* peer = FromWindow(child);
      // The offset tells a child its own notification from one sent by its children: WM_COMMAND,
      // 0x0111, arrives as 0x2111 and misses the cases above. Excluding this peer keeps a window
      // from reflecting to itself.
      if (peer != nullptr && peer != this) return peer->HandleMessage(msg + 0x2000, wp, lp, result);  // OCM_ range
      return false;
    }
    default: return false;
  }
}

LRESULT CALLBACK WindowPeer::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // The host's message loop calls us with the host's floating-point control word.
  FpuGuard fpu;
  try {
    if (msg == WM_NCCREATE) {
      auto* cs = reinterpret_cast<CREATESTRUCTA*>(lp);
      if (auto* peer = static_cast<WindowPeer*>(cs->lpCreateParams)) peer->Attach(hwnd);
    }
    WindowPeer* peer = FromWindow(hwnd);
    if (peer != nullptr && peer->hwnd_ == hwnd) {
      // This is the last message a window gets. The peer outlives it with a null handle, which
      // turns later StateChanged and BoundsChanged calls into no-ops; the base procedure is read
      // first because it still has to see the message.
      if (msg == WM_NCDESTROY) {
        RemovePropA(hwnd, kPeerProp);
        peer->hwnd_ = nullptr;
        WNDPROC base = peer->baseProc_;
        if (base != nullptr) {
          SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(base));
          return CallWindowProcA(base, hwnd, msg, wp, lp);
        }
        return DefWindowProcA(hwnd, msg, wp, lp);
      }
      // Cleared before the handler runs, so a state change made while painting asks for another
      // paint instead of being lost.
      if (msg == WM_PAINT) peer->invalid_ = false;
      LRESULT result = 0;
      if (peer->HandleMessage(msg, wp, lp, result)) return result;
      return peer->CallDefault(msg, wp, lp);
    }
  } catch (...) {
    // An exception must not unwind through the system's calling frames, so it is reported here and
    // the message answers 0.
    Application.HandleException(std::current_exception());
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

void DcCanvas::FillRect(const TRect& r) {
  // The right and bottom edges are exclusive: Left 10 and Right 30 fill 20 columns, 10 to 29.
  RECT rc{r.Left, r.Top, r.Right, r.Bottom};
  GdiObject brush(CreateSolidBrush(ToColorRef(Brush.Color)));
  ::FillRect(dc_, &rc, static_cast<HBRUSH>(brush.get()));
}

int DcCanvas::TextWidth(std::string_view s) {
  const SelectedObject selected(dc_, FontFor(Font));
  // Zeroed so that a failed measurement gives width 0.
  SIZE size{};
  GetTextExtentPoint32A(dc_, s.data(), static_cast<int>(s.size()), &size);
  return size.cx;
}

void DcCanvas::WriteText(int x, int y, std::string_view s) {
  // The same cached font as in TextWidth, so measured and drawn widths agree.
  const SelectedObject selected(dc_, FontFor(Font));
  SetBkMode(dc_, TRANSPARENT);
  SetTextColor(dc_, ToColorRef(Font.Color));
  TextOutA(dc_, x, y, s.data(), static_cast<int>(s.size()));
}

}  // namespace vdx::win32
