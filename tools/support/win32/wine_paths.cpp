#include <windows.h>

#include "base/win32/wide_text.h"
#include "support/wine_paths.h"

namespace vdx::support {

namespace {
// Wine's own exports of kernel32; null on Windows itself.
template <typename F>
F WineExport(const char* name) {
  return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), name)));
}
std::string ExecutablePath() {
  std::wstring buf(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
    if (n < buf.size()) return Utf8(buf.substr(0, n));
    buf.resize(buf.size() * 2);
  }
}
}  // namespace

std::wstring Utf16(const std::string& s) { return win32::Utf16FromUtf8(s); }

std::string Utf8(const std::wstring& w) { return win32::Utf8FromUtf16(w); }

std::string Ansi(const std::wstring& w) { return win32::AnsiFromUtf16(w); }

bool UnderWine() { return WineExport<void*>("wine_get_unix_file_name") != nullptr; }

std::string ToWindowsPath(const std::string& path) {
  if (path.empty() || path[0] != '/') return path;
  using Fn = WCHAR*(CDECL*)(LPCSTR);
  if (auto fn = WineExport<Fn>("wine_get_dos_file_name")) {
    if (WCHAR* w = fn(path.c_str())) {
      std::string s = Utf8(w);
      HeapFree(GetProcessHeap(), 0, w);
      return s;
    }
  }
  std::string s = "Z:" + path;
  for (char& c : s)
    if (c == '/') c = '\\';
  return s;
}

std::string ToUnixPath(const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  using Fn = char*(CDECL*)(LPCWSTR);
  if (auto fn = WineExport<Fn>("wine_get_unix_file_name")) {
    if (char* u = fn(Utf16(path).c_str())) {
      std::string s = u;
      HeapFree(GetProcessHeap(), 0, u);
      return s;
    }
  }
  return path;
}

std::string SqliteDriverPath(const std::string& path) { return ToUnixPath(path); }

std::string ExecutableFolder() {
  const std::string s = ExecutablePath();
  return s.substr(0, s.find_last_of("\\/") + 1);
}

std::string ExecutableBaseName() {
  std::string s = ExecutablePath();
  s = s.substr(s.find_last_of("\\/") + 1);
  return s.substr(0, s.find_last_of('.'));
}

bool FileExists(const std::string& windowsPath) {
  const DWORD a = GetFileAttributesW(Utf16(windowsPath).c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool WriteWholeFile(const std::string& windowsPath, const std::string& bytes) {
  HANDLE h =
      CreateFileW(Utf16(windowsPath).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const BOOL ok = WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(h);
  return ok && written == bytes.size();
}

}  // namespace vdx::support
