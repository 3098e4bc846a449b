#pragma once
// The plug-in module on Windows: its instance handle, its window classes, and what happens when
// the module goes away.
#include <windows.h>

namespace vdx::win32 {

void SetModuleInstance(HINSTANCE instance);
HINSTANCE ModuleInstance();

// Registers (once) a window class of this module; unregistered again when the module unloads.
// The name is made unique per module instance, so two copies of the plug-in never share one.
const char* EnsureWindowClass(const char* baseName, WNDPROC proc, UINT style, HBRUSH background, HCURSOR cursor);

// FreeLibrary: destroy every window of ours and unregister our classes.
void ShutdownOnUnload();
// Process exit: leave everything to the system.
void AbandonAtProcessExit();

}  // namespace vdx::win32
