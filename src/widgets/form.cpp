/*
 * Carries a form from construction through showing and closing to destruction, and keeps outer
 * bounds and client size in step through the frame insets. Showing creates the window, restores
 * the placement, turns the form visible and then runs the show handler; closing asks, saves,
 * notifies and hides. Handlers and placement hooks run through Application.RunHandler, and the
 * hook loops walk a copy, so a hook may remove itself meanwhile.
 */
#include "widgets/form.h"

#include <algorithm>

#include "widgets/application.h"

namespace vdx {

namespace {
// The first call returns 0x10004; 0 must not come out, because HandleNeeded reads it as no handle
// yet.
std::uintptr_t NextHeadlessHandle() {
  static std::uintptr_t next = 0x10000;
  return next += 4;
}
}  // namespace

TForm::TForm(TComponent* owner, Text name) : TWinControl(owner, std::move(name)) {
  // Controls start visible, but a form must start hidden, or the first Show would find nothing to
  // change and skip the show handler.
  TControl::SetVisible(false);
  Application.RegisterForm(this);
}

TForm::~TForm() {
  DoDestroy();
  Application.UnregisterForm(this);
}

void TForm::DoCreate() {
  if (OnCreate) Application.RunHandler([&] { OnCreate(*this); });
}

void TForm::DoDestroy() {
  // A subclass destructor calls this before ~TForm calls it again; the flag makes the second call
  // do nothing and also stops PlacementSettled from saving during destruction.
  if (destroying_) return;
  destroying_ = true;
  for (FormPlacementHook* h : std::vector<FormPlacementHook*>(hooks_))
    Application.RunHandler([&] { h->SaveOnDestroy(); });
  // Owned windows (run-time created) go before the system window of this one.
  DestroyAllOwned();
  DestroyPeers();
}

void TForm::RemovePlacementHook(FormPlacementHook* h) {
  hooks_.erase(std::remove(hooks_.begin(), hooks_.end(), h), hooks_.end());
}

TRect TForm::Insets() const {
  if (const ControlPeer* p = Peer())
    if (const auto frame = p->FrameInsets()) return *frame;
  // Headless frame: border and caption of a classic window.
  const int b = BorderStyle == TBorderStyle::Sizeable ? 6 : 3;
  // The four fields are frame widths per side, not corners. A sizeable frame gives 6, 25, 6, 6, so
  // a client area of 200 by 100 needs outer bounds of 212 by 131.
  return {b, b + 19, b, b};
}

void TForm::SetClientSize(int w, int h) {
  clientSized_ = true;
  clientWidth_ = w;
  clientHeight_ = h;
  const TRect in = Insets();
  // The base version is called because the override would derive the client size from the outer
  // one again.
  TWinControl::SetBounds(Left(), Top(), w + in.Left + in.Right, h + in.Top + in.Bottom);
  Realign();
}

void TForm::SetBounds(int left, int top, int width, int height) {
  const TRect in = Insets();
  clientWidth_ = std::max(0, width - in.Left - in.Right);
  clientHeight_ = std::max(0, height - in.Top - in.Bottom);
  const bool resized = width != Width() || height != Height();
  TWinControl::SetBounds(left, top, width, height);
  // With an unchanged outer size the base call lays out nothing, yet new insets may have changed
  // the client size.
  if (!resized) Realign();
}

void TForm::FrameChanged() {
  if (clientSized_) SetClientSize(clientWidth_, clientHeight_);
  else SetBounds(Left(), Top(), Width(), Height());
}

// The system reports both sizes, so the insets play no part here.
void TForm::SystemBoundsChanged(const TRect& outer, int clientWidth, int clientHeight) {
  const bool clientResized = clientWidth != clientWidth_ || clientHeight != clientHeight_;
  clientWidth_ = clientWidth;
  clientHeight_ = clientHeight;
  TWinControl::SetBounds(outer.Left, outer.Top, outer.Width(), outer.Height());
  if (clientResized) Realign();
}

void TForm::SetWindowState(TWindowState s) {
  if (state_ == s) return;
  state_ = s;
  if (Peer()) Peer()->BoundsChanged();
}

void TForm::HandleNeeded() {
  if (Peer() || headlessHandle_ != 0) return;
  CreatePeers();
  // CreatePeers may leave the form without a peer; the made-up handle then marks the window as
  // existing, so the first-size notification below is not repeated.
  if (!Peer()) headlessHandle_ = NextHeadlessHandle();
  NotifySizedTree();
}

std::uintptr_t TForm::WindowHandle() const { return Peer() ? Peer()->Handle() : headlessHandle_; }

void TForm::SetVisible(bool v) {
  if (v == Visible()) return;
  if (v) {
    HandleNeeded();
    // Placement is restored before the show handler, on every show.
    for (FormPlacementHook* h : std::vector<FormPlacementHook*>(hooks_))
      Application.RunHandler([&] { h->RestoreBeforeShow(); });
    TWinControl::SetVisible(true);
    if (OnShow) Application.RunHandler([&] { OnShow(*this); });
  } else {
    TWinControl::SetVisible(false);
  }
}

void TForm::Show() {
  SetVisible(true);
  // SetVisible returns at once for a form that is already visible, so the peer is told here in
  // either case.
  if (Peer()) Peer()->BoundsChanged();
}

void TForm::Hide() { SetVisible(false); }

void TForm::Close() {
  bool canClose = true;
  if (OnCloseQuery) Application.RunHandler([&] { OnCloseQuery(*this, canClose); });
  // A refusal ends the request before the hooks save or the close handler runs.
  if (!canClose) return;
  for (FormPlacementHook* h : std::vector<FormPlacementHook*>(hooks_))
    Application.RunHandler([&] { h->SaveOnClose(); });
  TCloseAction action = TCloseAction::Hide;
  if (OnClose) Application.RunHandler([&] { OnClose(*this, action); });
  Hide();
}

void TForm::Release() { Application.PostRelease(*this); }

bool TForm::SysCommand(unsigned command) {
  bool handled = false;
  if (OnSysCommand) Application.RunHandler([&] { handled = OnSysCommand(*this, command); });
  return handled;
}

TForm::BusyScope::BusyScope(TForm& f) : form_(f) { ++form_.busy_; }

void TForm::PlacementSettled() {
  if (destroying_) return;
  for (FormPlacementHook* h : std::vector<FormPlacementHook*>(hooks_))
    Application.RunHandler([&] { h->SaveOnChange(); });
}

TForm::BusyScope::~BusyScope() {
  // Scopes can nest; only the end of the outermost one saves and posts the deferred release again.
  if (--form_.busy_ != 0) return;
  // What changed while the handler ran (the band a re-score ends on) is saved once, now.
  form_.PlacementSettled();
  if (form_.releaseDeferred_) {
    form_.releaseDeferred_ = false;
    form_.Release();
  }
}

}  // namespace vdx
