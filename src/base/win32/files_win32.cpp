#include <windows.h>

#include "base/errors.h"
#include "base/files.h"
#include "base/win32/handles.h"
#include "base/win32/wide_text.h"

namespace vdx {

namespace detail {
Text PlatformHostExecutablePath() {
  // GetModuleFileName(NULL): the process's main module, never the plug-in's own file. A path
  // longer than the buffer comes back cut to the buffer's size: grow and ask again.
  std::wstring buf(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
    if (n == 0) return {};
    if (n < buf.size()) {
      buf.resize(n);
      return win32::Utf8FromUtf16(buf);
    }
    if (buf.size() >= 32768) return {};
    buf.resize(buf.size() * 2);
  }
}
}  // namespace detail

char PathSeparator() { return '\\'; }

Text PathAsText(const Text& path) { return win32::AnsiFromUtf16(win32::WidePath(path)); }

bool IsRegularFile(const Text& path) {
  const DWORD a = GetFileAttributesW(win32::WidePath(path).c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

Text ReadWholeFileShared(const Text& path) {
  win32::FileHandle f(CreateFileW(win32::WidePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!f) throw EFileError("Cannot open file \"" + PathAsText(path) + "\". " + win32::LastErrorText());
  Text out;
  char chunk[65536];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(f.get(), chunk, sizeof chunk, &got, nullptr))
      throw EFileError("Cannot read file \"" + PathAsText(path) + "\". " + win32::LastErrorText());
    if (got == 0) break;
    out.append(chunk, got);
  }
  return out;
}

}  // namespace vdx
