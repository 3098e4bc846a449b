// Form storage in the registry under HKEY_CURRENT_USER, values as REG_SZ text.
#include <windows.h>

#include "widgets/formstorage.h"
#include "base/win32/handles.h"

namespace vdx::detail {

namespace {
Text SubKey(const Text& key, const Text& section) { return key + "\\" + section; }
}  // namespace

// A missing key, a missing value and a value of another type all give nullopt, so the caller
// cannot tell them apart.
std::optional<Text> ReadSetting(const Text& key, const Text& section, const Text& name) {
  HKEY raw = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, SubKey(key, section).c_str(), 0, KEY_READ, &raw) != ERROR_SUCCESS)
    return std::nullopt;
  win32::KeyHandle k(raw);
  DWORD type = 0, size = 0;
  // The first query fetches only type and size; the size then decides how much to read.
  if (RegQueryValueExA(k.get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
  if (type == REG_DWORD && size == sizeof(DWORD)) {
    DWORD v = 0;
    RegQueryValueExA(k.get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&v), &size);
    // Numbers come back as unsigned decimal text: 0xFFFFFFFF gives 4294967295, not -1.
    return IntToText(static_cast<long long>(v));
  }
  if (type != REG_SZ && type != REG_EXPAND_SZ) return std::nullopt;
  Text buf(size, '\0');
  if (RegQueryValueExA(k.get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buf.data()), &size) !=
      ERROR_SUCCESS)
    return std::nullopt;
  // The stored size usually counts the terminator: "120" comes back as 4 bytes and is cut to 3.
  // Text stored without one is kept whole.
  buf.resize(size);
  while (!buf.empty() && buf.back() == '\0') buf.pop_back();
  return buf;
}

void WriteSettings(const Text& key, const Text& section, const std::vector<std::pair<Text, Text>>& values) {
  // Nothing to write, so no empty key is created.
  if (values.empty()) return;
  HKEY raw = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, SubKey(key, section).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &raw,
                      nullptr) != ERROR_SUCCESS)
    return;
  const win32::KeyHandle k(raw);
  // The size includes the terminator, as REG_SZ expects. A value that fails to be written is
  // skipped silently.
  for (const auto& [name, value] : values)
    RegSetValueExA(k.get(), name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
}

TRect FitOnScreen(const TRect& r) {
  RECT rc{r.Left, r.Top, r.Right, r.Bottom};
  // On screen when the operator can reach the title bar: its strip must lie on a screen.
  RECT caption{r.Left + 8, r.Top, r.Right - 8, r.Top + 20};
  // A window 10 wide would give a strip from 8 to 2; it becomes one pixel wide, and both probes
  // test the same spot.
  if (caption.right <= caption.left) caption.right = caption.left + 1;
  for (const RECT& probe : {RECT{caption.left, caption.top, caption.left + 1, caption.bottom},
                            RECT{caption.right - 1, caption.top, caption.right, caption.bottom}})
    if (MonitorFromRect(&probe, MONITOR_DEFAULTTONULL) != nullptr) return r;
  // Neither end of the title strip is on a screen, so the window moves to the nearest one with its
  // size unchanged.
  HMONITOR m = MonitorFromRect(&rc, MONITOR_DEFAULTTONEAREST);
  MONITORINFO mi{};
  mi.cbSize = sizeof mi;
  if (!GetMonitorInfoA(m, &mi)) return {0, 0, r.Width(), r.Height()};
  const RECT& wa = mi.rcWork;
  int left = r.Left, top = r.Top;
  // Right and bottom are corrected first, left and top last, so a window too large keeps its top
  // left corner visible: 2000 wide on a work area from 0 to 1920 gives -80, then 0.
  if (left + r.Width() > wa.right) left = wa.right - r.Width();
  if (top + r.Height() > wa.bottom) top = wa.bottom - r.Height();
  if (left < wa.left) left = wa.left;
  if (top < wa.top) top = wa.top;
  return {left, top, left + r.Width(), top + r.Height()};
}

// Does nothing in this build: the registry values stay.
void ClearSettingsForTesting() {}

}  // namespace vdx::detail
