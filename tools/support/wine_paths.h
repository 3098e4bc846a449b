#pragma once
// Paths between the Unix side (ctest, the SQLite driver) and the Win32 side of a Wine process,
// the running executable's folder and name, and whole-file writes.
#include <string>

namespace vdx::support {

// "/a/b" -> "Z:\a\b" (Wine's own mapping when it offers one); other paths stay as they are.
std::string ToWindowsPath(const std::string& path);
// "Z:\a\b" -> "/a/b"; a path that already is a Unix path stays.
std::string ToUnixPath(const std::string& path);

// The running executable's folder, with a trailing backslash.
std::string ExecutableFolder();
// The running executable's file name without its extension.
std::string ExecutableBaseName();

bool FileExists(const std::string& windowsPath);
bool WriteWholeFile(const std::string& windowsPath, const std::string& bytes);

}  // namespace vdx::support
