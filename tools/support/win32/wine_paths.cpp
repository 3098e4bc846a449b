#include <windows.h>

#include "support/wine_paths.h"

namespace vdx::support {

namespace {
std::string Narrow(const wchar_t* w) {
  const int n = WideCharToMultiByte(CP_ACP, 0, w, -1, nullptr, 0, nullptr, nullptr);
  std::string s(n > 0 ? static_cast<size_t>(n - 1) : 0, '\0');
  if (n > 1) WideCharToMultiByte(CP_ACP, 0, w, -1, s.data(), n, nullptr, nullptr);
  return s;
}
std::wstring Widen(const std::string& s) {
  const int n = MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, nullptr, 0);
  std::wstring w(n > 0 ? static_cast<size_t>(n - 1) : 0, L'\0');
  if (n > 1) MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, w.data(), n);
  return w;
}
// Wine's own exports of kernel32; null on Windows itself.
template <typename F>
F WineExport(const char* name) {
  return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), name)));
}
std::string ExecutablePath() {
  char buf[MAX_PATH * 2] = {};
  const DWORD n = GetModuleFileNameA(nullptr, buf, sizeof buf);
  return std::string(buf, n);
}
}  // namespace

std::string ToWindowsPath(const std::string& path) {
  if (path.empty() || path[0] != '/') return path;
  using Fn = WCHAR*(CDECL*)(LPCSTR);
  if (auto fn = WineExport<Fn>("wine_get_dos_file_name")) {
    if (WCHAR* w = fn(path.c_str())) {
      std::string s = Narrow(w);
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
    if (char* u = fn(Widen(path).c_str())) {
      std::string s = u;
      HeapFree(GetProcessHeap(), 0, u);
      return s;
    }
  }
  return path;
}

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
  const DWORD a = GetFileAttributesA(windowsPath.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool WriteWholeFile(const std::string& windowsPath, const std::string& bytes) {
  HANDLE h = CreateFileA(windowsPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const BOOL ok = WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(h);
  return ok && written == bytes.size();
}

}  // namespace vdx::support
