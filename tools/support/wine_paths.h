#pragma once
// Paths between the Unix side (ctest, the SQLite driver) and the Win32 side of a Wine process,
// the running executable's folder and name, and whole-file writes. Every path here is UTF-8;
// the system calls get UTF-16, so that a name outside the ANSI code page works.
#include <string>

namespace vdx::support {

// UTF-16 from UTF-8 and back, and the ANSI code page's form of a UTF-16 text (what it cannot
// hold becomes '?').
std::wstring Utf16(const std::string& utf8);
std::string Utf8(const std::wstring& utf16);
std::string Ansi(const std::wstring& utf16);

// True in a Wine process, whose ODBC hands connection strings to the Linux drivers unchanged.
bool UnderWine();

// "/a/b" -> "Z:\a\b" (Wine's own mapping when it offers one); other paths stay as they are.
std::string ToWindowsPath(const std::string& path);
// "Z:\a\b" -> "/a/b" under Wine, for the Linux side; a path that already is a Unix path, and
// every path on Windows itself, stays.
std::string ToUnixPath(const std::string& path);
// The path the SQLite driver takes for a file (UTF-8): the Unix path under Wine, where the driver
// is the Linux one; the path itself elsewhere.
std::string SqliteDriverPath(const std::string& path);

// The running executable's folder, with a trailing backslash.
std::string ExecutableFolder();
// The running executable's file name without its extension.
std::string ExecutableBaseName();

bool FileExists(const std::string& windowsPath);
bool WriteWholeFile(const std::string& windowsPath, const std::string& bytes);

}  // namespace vdx::support
