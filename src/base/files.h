#pragma once
// The few file and process facts the plug-in needs.
#include "base/text.h"

namespace vdx {

// Paths are UTF-8 on Windows, so that a folder whose name the ANSI code page cannot hold is still
// found, and the system's bytes elsewhere. Texts are in the system code page: a path that becomes
// part of a text goes through PathAsText, which gives that page's form ('?' where it has no letter).
Text PathAsText(const Text& path);

// Full path of the running process's main executable (the host), not of the plug-in's module.
Text HostExecutablePath();
// Folder of the host executable with its trailing separator.
Text HostExecutableFolder();
// File name of the host executable without folder and extension ("host" for D:\Log\host.exe), as
// a text (PathAsText).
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
