#pragma once
// What a test does with the plug-in's real windows from the outside, as the operator or another
// program would: find a window by its text, click it, and read or write the settings the plug-in
// stores for this executable (each test case runs as an executable of its own name, so the key
// is the case's alone).
#include <windows.h>

#include <cstring>
#include <string>

#include "widgets/win32/gdi_handles.h"
#include "plugin_library.h"

namespace vdx::wintest {

namespace detail {
struct FindText {
  const char* text;
  HWND found;
};
inline BOOL CALLBACK MatchText(HWND h, LPARAM p) {
  auto* find = reinterpret_cast<FindText*>(p);
  if (WindowText(h) != find->text) return TRUE;
  find->found = h;
  return FALSE;
}
}  // namespace detail

// The first child window, at any depth, whose text is exactly `text`; null when there is none.
inline HWND ChildWithText(HWND parent, const char* text) {
  detail::FindText f{text, nullptr};
  EnumChildWindows(parent, detail::MatchText, reinterpret_cast<LPARAM>(&f));
  return f.found;
}

// A top-level window of this thread whose text is exactly `text` (other test processes share
// the desktop); null when there is none.
inline HWND OwnWindowWithText(const char* text) {
  detail::FindText f{text, nullptr};
  EnumThreadWindows(GetCurrentThreadId(), detail::MatchText, reinterpret_cast<LPARAM>(&f));
  return f.found;
}

// A left click near the window's top left corner, sent: handled when this returns.
inline void ClickWindow(HWND h) {
  SendMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessageA(h, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
}

// The plug-in's settings key for this executable: "Software\<executable name>".
inline std::string HostKey() { return "Software\\" + ExecutableBaseName(); }

// The text value `name` the plug-in stored in `section` (a window's class name); "(none)" when
// there is none.
inline std::string StoredSetting(const char* section, const char* name) {
  char buf[256] = {};
  DWORD size = sizeof buf - 1;
  const std::string key = HostKey() + "\\" + section;
  if (RegGetValueA(HKEY_CURRENT_USER, key.c_str(), name, RRF_RT_REG_SZ, nullptr, buf, &size) != ERROR_SUCCESS)
    return "(none)";
  return buf;
}

// Stores a text value as the plug-in would; false when the registry refuses it.
inline bool StoreSetting(const char* section, const char* name, const char* value) {
  const std::string key = HostKey() + "\\" + section;
  HKEY raw = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &raw, nullptr) !=
      ERROR_SUCCESS)
    return false;
  const vdx::win32::KeyHandle k(raw);
  return RegSetValueExA(k.get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                        static_cast<DWORD>(std::strlen(value) + 1)) == ERROR_SUCCESS;
}

}  // namespace vdx::wintest
