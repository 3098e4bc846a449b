#pragma once
// The base of every Win32 peer: owns one system window, finds itself from it, and routes the
// window's messages to the component. Nothing escapes a window procedure.
#include <windows.h>

#include "widgets/control.h"
#include "widgets/peer.h"

namespace vdx::win32 {

// COLORREF of a component colour (system colours resolved).
COLORREF ToColorRef(TColor c);
// A cached font for a component font; owned by the cache for the module's life.
HFONT FontFor(const TFont& f);
void ReleaseCachedFonts();
// Constructs the font cache; see widgets/module_statics.h.
void ConstructFontCache();

class WindowPeer : public ControlPeer {
 public:
  explicit WindowPeer(TControl& control) : control_(control) {}
  ~WindowPeer() override;
  WindowPeer(const WindowPeer&) = delete;
  WindowPeer& operator=(const WindowPeer&) = delete;

  static WindowPeer* FromWindow(HWND hwnd);
  HWND Window() const { return hwnd_; }

  void StateChanged() override;
  void BoundsChanged() override;
  void RepaintNow() override;
  std::uintptr_t Handle() const override { return reinterpret_cast<std::uintptr_t>(hwnd_); }

  // A message of this peer's window; false sends it on to the default handling.
  virtual bool HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);
  // The window procedure of every class of ours: the peer comes with WM_NCCREATE.
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

 protected:
  // Creates a child window of the control's parent (or a top-level one) bound to this peer.
  void CreateChild(const char* className, DWORD style, DWORD exStyle);
  void Attach(HWND hwnd);
  LRESULT CallDefault(UINT msg, WPARAM wp, LPARAM lp);
  // Paints the background in the control's colour.
  void FillBackground(HDC dc, COLORREF color);

  TControl& control_;
  HWND hwnd_ = nullptr;
  WNDPROC baseProc_ = nullptr;  // a system class's own procedure, for subclassed windows
  bool syncing_ = false;        // the component is being updated from the system window
  // Frequent state changes (a re-score moves the oblast window once per log row) cost one
  // invalidation until the next paint, and a caption is set only when it really changed.
  bool invalid_ = false;
  Text shownCaption_;
  bool shownEnabled_ = true;
};

// A canvas drawing on a device context.
class DcCanvas : public TCanvas {
 public:
  explicit DcCanvas(HDC dc) : dc_(dc) {}
  void FillRect(const TRect& r) override;
  int TextWidth(std::string_view s) override;
  void WriteText(int x, int y, std::string_view s) override;

 private:
  HDC dc_;
};

}  // namespace vdx::win32
