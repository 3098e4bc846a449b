#pragma once
// Watches this process for dialog windows (class "#32770", e.g. a MessageBox), records their
// caption and text and closes them, so that a call that shows one does not block the test.
//
//   DialogWatcher watcher;           // starts watching
//   plugin.Run(0, &record);          // may show a message box
//   auto seen = watcher.Seen();      // what was shown, in order of appearance
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vdx::support {

class DialogWatcher {
 public:
  struct Dialog {
    std::string caption;
    std::string text;  // the texts of its static controls, joined by newlines
  };

  explicit DialogWatcher(std::chrono::milliseconds interval = std::chrono::milliseconds(20))
      : interval_(interval), thread_([this] { Watch(); }) {}
  ~DialogWatcher() {
    stop_ = true;
    thread_.join();
  }
  DialogWatcher(const DialogWatcher&) = delete;
  DialogWatcher& operator=(const DialogWatcher&) = delete;

  std::vector<Dialog> Seen() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return seen_;
  }

 private:
  static std::string TextOf(HWND hwnd) {
    char buf[1024] = {};
    const int n = GetWindowTextA(hwnd, buf, sizeof buf);
    return std::string(buf, n > 0 ? static_cast<size_t>(n) : 0);
  }
  static bool IsClass(HWND hwnd, const char* name) {
    char buf[64] = {};
    GetClassNameA(hwnd, buf, sizeof buf);
    return lstrcmpiA(buf, name) == 0;
  }

  static BOOL CALLBACK CollectStatic(HWND child, LPARAM param) {
    auto* text = reinterpret_cast<std::string*>(param);
    if (IsClass(child, "Static")) {
      const std::string t = TextOf(child);
      if (!t.empty()) *text += (text->empty() ? "" : "\n") + t;
    }
    return TRUE;
  }

  static BOOL CALLBACK Visit(HWND hwnd, LPARAM param) {
    auto* self = reinterpret_cast<DialogWatcher*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid == GetCurrentProcessId() && IsClass(hwnd, "#32770") && IsWindowVisible(hwnd)) self->Handle(hwnd);
    return TRUE;
  }

  void Handle(HWND dlg) {
    if (std::find(handled_.begin(), handled_.end(), dlg) == handled_.end()) {
      Dialog d{TextOf(dlg), {}};
      EnumChildWindows(dlg, CollectStatic, reinterpret_cast<LPARAM>(&d.text));
      handled_.push_back(dlg);
      std::lock_guard<std::mutex> lock(mutex_);
      seen_.push_back(std::move(d));
    }
    // Press the default button (OK for a message box); WM_CLOSE for dialogs without one.
    DWORD_PTR id = 0;
    if (SendMessageTimeoutA(dlg, DM_GETDEFID, 0, 0, SMTO_ABORTIFHUNG, 200, &id) != 0 && HIWORD(id) == DC_HASDEFID)
      PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(LOWORD(id), BN_CLICKED), 0);
    else PostMessageA(dlg, WM_CLOSE, 0, 0);
  }

  void Watch() {
    while (!stop_) {
      EnumWindows(Visit, reinterpret_cast<LPARAM>(this));
      std::this_thread::sleep_for(interval_);
    }
  }

  std::chrono::milliseconds interval_;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<Dialog> seen_;
  std::vector<HWND> handled_;  // touched by the watching thread only
  std::thread thread_;         // last: starts after everything it uses exists
};

}  // namespace vdx::support
