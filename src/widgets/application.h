#pragma once
// The module-wide application object: owner of the top-level windows, the message pump,
// deferred release requests, and the handling of errors raised in event handlers (shown in a
// message box by the window system; recorded, and printed to stderr, headless).
#include <cstdint>
#include <exception>
#include <functional>
#include <unordered_set>
#include <vector>

#include "base/component.h"

namespace vdx {

class TForm;

class TApplication : public TComponent {
 public:
  TApplication();
  ~TApplication() override;

  // The application's window handle; a library module has no window of its own, so it stays 0.
  std::uintptr_t Handle = 0;

  // Processes the pending window messages once, without waiting for new ones.
  void ProcessMessages();
  // Posts a release request for the form; delivered by the message loop after what waits.
  void PostRelease(TForm& form);
  // Runs an event handler: an error it raises is shown, and the handler's window goes on.
  void RunHandler(const std::function<void()>& handler);
  void HandleException(const std::exception_ptr& e);
  void ShowErrorText(const Text& text);

  // Every error text shown, in order (the window system also shows each in a message box).
  const std::vector<Text>& ShownErrors() const { return shownErrors_; }
  void ClearShownErrors() { shownErrors_.clear(); }
  // Headless: print shown errors to stderr (on by default).
  bool PrintErrors = true;

  bool IsLiveForm(const TForm* f) const { return forms_.count(f) != 0; }
  // Destroys every window still alive: the module is going away.
  void Shutdown();
  // The process is ending: touch no window any more, free nothing.
  void Abandon();

  // Bookkeeping of forms, by TForm's constructor and destructor.
  void RegisterForm(const TForm* f) { forms_.insert(f); }
  void UnregisterForm(const TForm* f) { forms_.erase(f); }
  // Delivery of a posted release request.
  void DeliverRelease(TForm* form);

 private:
  std::unordered_set<const TForm*> forms_;
  std::vector<Text> shownErrors_;
  bool abandoned_ = false;
};

extern TApplication Application;

// The platform's message queue, one implementation per build.
namespace detail {
void PostToLoop(std::function<void()> call);
void PumpPendingMessages();
void ShowErrorBox(const Text& text);
void DiscardPostedCalls();
}  // namespace detail

}  // namespace vdx
