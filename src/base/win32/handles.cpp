/*
 * Turns the calling thread's last error into one line of text that ends in a single full stop.
 */
#include "base/win32/handles.h"

namespace vdx::win32 {

std::string LastErrorText() {
  // Read before anything else, since the calls below may change it.
  const DWORD code = GetLastError();
  char* msg = nullptr;
  const DWORD n =
      FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, code, 0, reinterpret_cast<LPSTR>(&msg), 0, nullptr);
  std::string text = n != 0 && msg != nullptr ? std::string(msg, n) : "System error " + std::to_string(code);
  // FormatMessage allocated this buffer, and LocalFree is its matching release.
  if (msg != nullptr) LocalFree(msg);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == '.')) text.pop_back();
  return text + ".";
}

}  // namespace vdx::win32
