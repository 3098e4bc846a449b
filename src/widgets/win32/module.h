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

// Constructs the list of registered classes; see widgets/module_statics.h.
void ConstructWindowClassList();

// FreeLibrary: destroy every window of ours, unregister our classes and delete our fonts.
void ShutdownOnUnload();
// Process exit: leave the windows to the system (the module's statics still go with the runtime).
void AbandonAtProcessExit();

}  // namespace vdx::win32
