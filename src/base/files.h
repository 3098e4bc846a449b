#pragma once
// The few file and process facts the plug-in needs.
#include "base/text.h"

namespace vdx {

// Full path of the running process's main executable (the host), not of the plug-in's module.
Text HostExecutablePath();
// Folder of the host executable with its trailing separator.
Text HostExecutableFolder();
// File name of the host executable without folder and extension ("host" for D:\Log\host.exe).
Text HostExecutableBaseName();
// The native path separator: "\" on Windows, "/" elsewhere.
char PathSeparator();
bool IsRegularFile(const Text& path);
// The whole file, byte for byte; others may read it meanwhile but not write. Raises EFileError.
Text ReadWholeFileShared(const Text& path);

namespace detail {
Text PlatformHostExecutablePath();
// Constructs the test override of the host path before the application object: one of the module
// statics (widgets/module_statics.h).
void ConstructHostPathOverride();
}  // namespace detail

// Tests stand in for another host executable path (empty: the real one).
void SetHostExecutablePathForTesting(const Text& path);

}  // namespace vdx
