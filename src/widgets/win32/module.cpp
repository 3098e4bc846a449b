/*
 * Keeps the module's instance handle and the list of window classes registered under it.
 * EnsureWindowClass puts the handle into each class name, so any SetModuleInstance call belongs
 * before the first class. At unload the application shuts down first, then the listed classes and
 * the cached fonts go.
 */
#include "widgets/win32/module.h"

#include <cstdio>
#include <string>
#include <vector>

#include "widgets/application.h"
#include "widgets/win32/window_peer.h"

namespace vdx::win32 {

namespace {
HINSTANCE g_instance = nullptr;

struct ClassEntry {
  std::string base;
  std::string name;
};
std::vector<ClassEntry>& Classes() {
  static std::vector<ClassEntry> v;
  return v;
}
}  // namespace

void ConstructWindowClassList() { Classes(); }

void SetModuleInstance(HINSTANCE instance) { g_instance = instance; }

HINSTANCE ModuleInstance() {
  if (g_instance == nullptr) {
    // Linked into an executable (tests): the class lives with the process's own module.
    HMODULE self = nullptr;
    // The function's own address picks the module, and the unchanged reference count means no
    // FreeLibrary is owed.
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&ModuleInstance), &self);
    g_instance = self;
  }
  return g_instance;
}

const char* EnsureWindowClass(const char* baseName, WNDPROC proc, UINT style, HBRUSH background, HCURSOR cursor) {
  // Only the base name is compared: a later call with another procedure or style still gets the
  // first registration.
  for (const ClassEntry& e : Classes())
    if (e.base == baseName) return e.name.c_str();
  char suffix[32];
  std::snprintf(suffix, sizeof suffix, ".%p", static_cast<void*>(ModuleInstance()));
  ClassEntry entry{baseName, std::string("Vondrel.") + baseName + suffix};
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.style = style;
  wc.lpfnWndProc = proc;
  wc.hInstance = ModuleInstance();
  wc.hCursor = cursor != nullptr ? cursor : LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = background;
  wc.lpszClassName = entry.name.c_str();
  // A class already registered under this name counts as success and is listed, so unload
  // unregisters it too.
  if (RegisterClassExA(&wc) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return nullptr;
  Classes().push_back(std::move(entry));
  return Classes().back().name.c_str();
}

void ShutdownOnUnload() {
  try {
    Application.Shutdown();
  } catch (...) {
  }
  // Windows refuses to unregister a class that still has windows, so this comes after the
  // shutdown.
  for (const ClassEntry& e : Classes()) UnregisterClassA(e.name.c_str(), ModuleInstance());
  Classes().clear();
  ReleaseCachedFonts();
}

void AbandonAtProcessExit() { Application.Abandon(); }

}  // namespace vdx::win32
