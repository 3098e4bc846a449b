// The message loop and the statistics window: pumping, waiting for the operator, and what a
// person would do with the window (read its score line, click a control).
#include <cstring>

#include "output.h"
#include "session.h"
#include "support/message_pump.h"

namespace vdx::host {

using vdx::support::PumpMessages;

void Session::Pump(const char* label, DWORD ms) {
  PumpMessages(ms);
  Say(std::string(label) + ": " + std::to_string(ms) + " ms");
}

void Session::WaitClose(DWORD timeout) {
  if (window_ == nullptr || !IsWindow(window_)) return Say("wait-close: no window");
  const DWORD start = GetTickCount();
  while (IsWindow(window_) && IsWindowVisible(window_)) {
    if (GetTickCount() - start >= timeout) return Say("wait-close: timeout after " + std::to_string(timeout) + " ms");
    PumpMessages(20);
  }
  Say("wait-close: closed");
}

void Session::ScreenshotWait(DWORD ms) {
  Say("screenshot-wait: pumping " + std::to_string(ms) + " ms");
  PumpMessages(ms);
}

// Prints the score line the statistics window shows (the text of its label).
void Session::Show() {
  if (window_ == nullptr || !IsWindow(window_)) return Say("show: no window");
  std::string line;
  EnumChildWindows(
      window_,
      [](HWND h, LPARAM p) -> BOOL CALLBACK {
        char text[256] = {};
        GetWindowTextA(h, text, sizeof text);
        if (std::strncmp(text, "Score: ", 7) != 0) return TRUE;
        *reinterpret_cast<std::string*>(p) = text;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&line));
  Say("show: " + (line.empty() ? std::string("no score line") : line));
}

// Clicks the statistics window's control with that caption, as the operator's mouse would.
void Session::Click(const std::string& caption) {
  if (window_ == nullptr || !IsWindow(window_)) return Say("click " + caption + ": no window");
  struct Find {
    const std::string* caption;
    HWND found;
  } find{&caption, nullptr};
  EnumChildWindows(
      window_,
      [](HWND h, LPARAM p) -> BOOL CALLBACK {
        auto* f = reinterpret_cast<Find*>(p);
        char text[256] = {};
        GetWindowTextA(h, text, sizeof text);
        if (*f->caption != text) return TRUE;
        f->found = h;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&find));
  if (find.found == nullptr) return Say("click " + caption + ": no such control");
  SendMessageA(find.found, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
  SendMessageA(find.found, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
  Say("click " + caption + ": done");
}

}  // namespace vdx::host
