// The entry points. Nothing escapes them: the host's frames cannot be unwound, so an exception
// that reached the host would end its process and the operator's contest with it.
#include "plugin/exports.h"

#include "host/module_copy.h"
#include "widgets/application.h"
#include "base/errors.h"
#include "base/fpu_guard.h"
#include "ui/main_form.h"
#include "ui/window_refs.h"

using namespace vdx;

namespace {
template <typename F, typename R>
R Guarded(R fallback, F&& body) {
  FpuGuard fpu;
  try {
    return body();
  } catch (...) {
    return fallback;
  }
}
}  // namespace

extern "C" {

VDX_ENTRY void GetInfo(TPluginInfo* info) {
  FpuGuard fpu;
  if (info == nullptr) return;
  info->PluginName.Set("Vondrel DX Contest");
  info->PluginValue = 1;
  info->PluginKind.Set("mervik_contest");
  info->KindValue = 1;
}

VDX_ENTRY std::uintptr_t Run(std::int32_t /*first*/, const TContestData* data) {
  return Guarded<>(std::uintptr_t{0}, [&]() -> std::uintptr_t {
    RecordedApplicationHandle = Application.Handle;
    TfmMainForm* form = fmMainForm;
    if (form == nullptr) {
      form = &Application.CreateOwned<TfmMainForm>(data);
      try {
        form->HandleNeeded();
        if (form->WindowHandle() == 0) throw Error("cannot create the statistics window");
      } catch (...) {
        Application.DestroyOwned(form);
        throw;
      }
      SetMainForm(form);
    }
    form->Show();
    // The first show pumps messages: a host call handled there may have released this window
    // (it then goes at the next pump) and may have built another. Answer the window the entry
    // points reach now, if any.
    return fmMainForm != nullptr ? fmMainForm->WindowHandle() : 0;
  });
}

VDX_ENTRY void Release(void) {
  FpuGuard fpu;
  try {
    Application.Handle = RecordedApplicationHandle;
    if (fmMainForm != nullptr) {
      TfmMainForm* form = fmMainForm;
      SetMainForm(nullptr);
      form->Release();
    }
  } catch (...) {
  }
}

VDX_ENTRY std::int32_t GetScore(const TContestData* data) {
  return Guarded<>(std::int32_t{0}, [&]() -> std::int32_t {
    CopyToModule(data);
    if (fmMainForm == nullptr) return 0;
    return fmMainForm->ScoreQso(false);
  });
}

VDX_ENTRY std::int32_t AddQSO(const TContestData* data) {
  return Guarded<>(std::int32_t{0}, [&]() -> std::int32_t {
    CopyToModule(data);
    if (fmMainForm == nullptr) return 0;
    return fmMainForm->AddQso();
  });
}

VDX_ENTRY void GrabNumber(const TContestData* data, ShortString* answer) {
  FpuGuard fpu;
  try {
    CopyToModule(data);
    if (fmMainForm == nullptr || answer == nullptr) return;
    answer->Set(fmMainForm->LookupDomValue());
  } catch (...) {
  }
}

}  // extern "C"
