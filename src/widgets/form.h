#pragma once
// TForm: a top-level window built from its description. It shows and hides, runs its show
// handler when it becomes visible, goes through close query and close on a close request, and is
// destroyed deferred by Release, when the message loop delivers the request.
#include <functional>
#include <vector>

#include "widgets/control.h"

namespace vdx {

enum class TBorderStyle { Single, Sizeable };
// No window of ours can be maximized (neither has a maximize box).
enum class TWindowState { Normal, Minimized };
// What a granted close does after the close handler: these windows are hidden (and released by
// their handler).
enum class TCloseAction { Hide };

// Placement and stored values kept for a form (see TFormStorage); a form runs its hooks.
class FormPlacementHook {
 public:
  virtual void RestoreBeforeShow() = 0;
  virtual void SaveOnClose() = 0;
  virtual void SaveOnDestroy() = 0;
  // The window came to rest after a change: a move or resize by the system ended, or a handler
  // that kept the form busy returned.
  virtual void SaveOnChange() = 0;

 protected:
  ~FormPlacementHook() = default;
};

class TForm : public TWinControl {
 public:
  TForm(TComponent* owner, Text name);
  ~TForm() override;

  // Frame.
  TBorderStyle BorderStyle = TBorderStyle::Sizeable;
  bool BorderIconMinimize = true;
  bool BorderIconMaximize = false;
  bool StayOnTop = false;

  int ClientWidth() const override { return clientWidth_; }
  int ClientHeight() const override { return clientHeight_; }
  void SetClientSize(int w, int h);
  // Outer bounds follow from the client size and the frame (the peer knows the real frame).
  void SetBounds(int left, int top, int width, int height) override;

  TWindowState WindowState() const { return state_; }
  void SetWindowState(TWindowState s);

  // Makes the form visible and brings it to the front; a hidden form runs its show handler.
  void Show();
  void Hide();
  void SetVisible(bool v) override;
  // A close request: close query, then close, then the close action: the form is hidden.
  void Close();
  // Requests deferred destruction.
  void Release();
  // Routes a system command; true when a handler took it (the default handling is skipped).
  bool SysCommand(unsigned command);
  // Makes the system window exist now.
  void HandleNeeded();
  // The headless stand-in for a window handle, or the peer's real one.
  std::uintptr_t WindowHandle() const;

  std::function<void(TForm&)> OnCreate;
  std::function<void(TForm&)> OnShow;
  std::function<void(TForm&, bool& canClose)> OnCloseQuery;
  std::function<void(TForm&, TCloseAction& action)> OnClose;
  std::function<bool(TForm&, unsigned command)> OnSysCommand;

  void AddPlacementHook(FormPlacementHook* h) { hooks_.push_back(h); }
  void RemovePlacementHook(FormPlacementHook* h);

  // Busy forms (running a handler that pumps messages) put a delivered release off until the
  // handler has returned; the request is then posted again.
  class BusyScope {
   public:
    explicit BusyScope(TForm& f);
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

   private:
    TForm& form_;
  };
  bool Busy() const { return busy_ > 0; }

  // The frame changed (the system window exists now): a form designed by its client size keeps
  // that client size, any other keeps its outer size.
  void FrameChanged();
  // The system moved or sized the window: take over its outer bounds and client size.
  void SystemBoundsChanged(const TRect& outer, int clientWidth, int clientHeight);
  // The system minimized or restored the window.
  void SystemStateChanged(TWindowState s) { state_ = s; }
  // The system window came to rest after a move or resize (the end of the operator's drag, or
  // a move by another program): the placement hooks save what changed.
  void PlacementSettled();

 protected:
  // Subclasses call it at the end of their construction.
  void DoCreate();
  // Subclasses call it first in their destructor, while their state still exists.
  void DoDestroy();

 private:
  friend class TApplication;
  TRect Insets() const;
  int clientWidth_ = 0, clientHeight_ = 0;
  bool clientSized_ = false;
  TWindowState state_ = TWindowState::Normal;
  std::vector<FormPlacementHook*> hooks_;
  int busy_ = 0;
  bool releaseDeferred_ = false;
  bool destroying_ = false;
  std::uintptr_t headlessHandle_ = 0;
};

}  // namespace vdx
