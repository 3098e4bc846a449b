/*
 * Runs the life of the module's windows and the errors of their handlers. A release is posted to
 * the message loop and, on delivery, carried out by the form's owner if the form is still alive
 * and not busy. Shutdown destroys what remains, unless Abandon came first.
 */
#include "widgets/application.h"

#include <cstdio>

#include "base/files.h"
#include "widgets/form.h"
#include "widgets/module_statics.h"

namespace vdx {

namespace detail {
void ConstructModuleStatics() {
  ConstructEmptyCellText();
  ConstructHostPathOverride();
  ConstructPlatformStatics();
}
}  // namespace detail

TApplication Application;

// Statics first built in here are complete before Application is, so they are destroyed after it
// and Shutdown can still use them.
TApplication::TApplication() : TComponent(nullptr, "Application") { detail::ConstructModuleStatics(); }

TApplication::~TApplication() { Shutdown(); }

void TApplication::ProcessMessages() { detail::PumpPendingMessages(); }

void TApplication::PostRelease(TForm& form) {
  TForm* target = &form;
  detail::PostToLoop([this, target] { DeliverRelease(target); });
}

void TApplication::DeliverRelease(TForm* form) {
  // The pointer may dangle by now, so it is only compared with the registered forms before being
  // dereferenced.
  if (!IsLiveForm(form)) return;  // already gone with its owner
  if (form->Busy()) {
    form->releaseDeferred_ = true;
    return;
  }
  TComponent* owner = form->Owner();
  if (owner != nullptr) owner->DestroyOwned(form);
}

void TApplication::RunHandler(const std::function<void()>& handler) {
  try {
    handler();
  } catch (...) {
    HandleException(std::current_exception());
  }
}

void TApplication::HandleException(const std::exception_ptr& e) {
  Text text = "Unknown error";
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    text = ex.what();
  } catch (...) {
  }
  // A failure while showing the error is swallowed, so it cannot escape from RunHandler.
  try {
    ShowErrorText(text);
  } catch (...) {
  }
}

void TApplication::ShowErrorText(const Text& text) {
  // A contest runs for days: keep the recent texts only.
  if (shownErrors_.size() >= 1000) shownErrors_.erase(shownErrors_.begin());
  shownErrors_.push_back(text);
  detail::ShowErrorBox(text);
}

void TApplication::Shutdown() {
  if (abandoned_) return;
  // Windows go first, so that calls posted while they are being destroyed are discarded too.
  DestroyAllOwned();
  detail::DiscardPostedCalls();
}

void TApplication::Abandon() {
  abandoned_ = true;
  AbandonAllOwned();
  forms_.clear();
}

}  // namespace vdx
