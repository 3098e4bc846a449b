#include "base/win32/wide_text.h"

#include <windows.h>

namespace vdx::win32 {

namespace {
int Clamp(size_t n) { return n > 0x7fffffff ? 0x7fffffff : static_cast<int>(n); }

// 0 and an empty text when the bytes are refused (only with MB_ERR_INVALID_CHARS).
std::wstring Widen(UINT page, DWORD flags, std::string_view s, bool& refused) {
  refused = false;
  if (s.empty()) return {};
  const int n = MultiByteToWideChar(page, flags, s.data(), Clamp(s.size()), nullptr, 0);
  if (n <= 0) {
    refused = true;
    return {};
  }
  std::wstring w(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(page, flags, s.data(), Clamp(s.size()), w.data(), n);
  return w;
}

std::string Narrow(UINT page, std::wstring_view w) {
  if (w.empty()) return {};
  const int n = WideCharToMultiByte(page, 0, w.data(), Clamp(w.size()), nullptr, 0, nullptr, nullptr);
  std::string s(n > 0 ? static_cast<size_t>(n) : 0, '\0');
  if (n > 0) WideCharToMultiByte(page, 0, w.data(), Clamp(w.size()), s.data(), n, nullptr, nullptr);
  return s;
}
}  // namespace

std::wstring Utf16FromUtf8(std::string_view utf8) {
  bool refused = false;
  return Widen(CP_UTF8, 0, utf8, refused);
}

std::string Utf8FromUtf16(std::wstring_view utf16) { return Narrow(CP_UTF8, utf16); }

std::string AnsiFromUtf16(std::wstring_view utf16) { return Narrow(CP_ACP, utf16); }

std::wstring WidePath(std::string_view path) {
  bool refused = false;
  std::wstring w = Widen(CP_UTF8, MB_ERR_INVALID_CHARS, path, refused);
  return refused ? Widen(CP_ACP, 0, path, refused) : w;
}

}  // namespace vdx::win32
