// The library's main module on Windows.
#include <windows.h>

#include "widgets/application.h"
#include "widgets/win32/module.h"

// The C++ runtime linked into this DLL keeps an emergency pool for exceptions thrown when the
// heap is exhausted (about 19 kB here), allocated as the DLL loads and never freed by the
// runtime itself: a host that loads and frees the plug-in again and again would lose it on
// every unload. The runtime frees it on request; declared here, it has no header.
namespace __gnu_cxx {
void __freeres() noexcept;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  switch (reason) {
    case DLL_PROCESS_ATTACH: vdx::win32::SetModuleInstance(instance); break;
    case DLL_PROCESS_DETACH:
      // FreeLibrary while windows of ours remain: destroy them and unregister our window
      // classes now, so that no message (a queued release request, a repaint) can reach a
      // window procedure whose code is about to go. At process exit (reserved != NULL) the
      // system tears everything down itself and we leave the windows alone.
      if (reserved == nullptr) {
        vdx::win32::ShutdownOnUnload();
        __gnu_cxx::__freeres();
      } else {
        vdx::win32::AbandonAtProcessExit();
      }
      break;
    default: break;
  }
  return TRUE;
}
