// The message queue on Windows: posted calls travel as messages to a message-only window of
// ours, so they are delivered by the host's own message loop, in order with everything else.
#include <windows.h>

#include <cstdint>
#include <map>

#include "widgets/application.h"
#include "base/fpu_guard.h"
#include "widgets/module_statics.h"
#include "widgets/win32/module.h"
#include "widgets/win32/window_peer.h"

namespace vdx::detail {

namespace {
constexpr UINT kCallMessage = WM_APP + 0x56;

struct Loop {
  HWND window = nullptr;
  std::uint32_t nextId = 1;
  std::map<std::uint32_t, std::function<void()>> calls;
};
Loop& TheLoop() {
  static Loop l;
  return l;
}

LRESULT CALLBACK LoopProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == kCallMessage) {
    FpuGuard fpu;
    try {
      auto& calls = TheLoop().calls;
      const auto it = calls.find(static_cast<std::uint32_t>(wp));
      if (it != calls.end()) {
        auto call = std::move(it->second);
        calls.erase(it);
        call();
      }
    } catch (...) {
    }
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

HWND LoopWindow() {
  Loop& l = TheLoop();
  if (l.window == nullptr || !IsWindow(l.window)) {
    const char* cls = win32::EnsureWindowClass("Loop", LoopProc, 0, nullptr, nullptr);
    l.window = CreateWindowExA(0, cls, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, win32::ModuleInstance(), nullptr);
  }
  return l.window;
}
}  // namespace

void ConstructPlatformStatics() {
  TheLoop();
  win32::ConstructWindowClassList();
  win32::ConstructFontCache();
}

void PostToLoop(std::function<void()> call) {
  Loop& l = TheLoop();
  const std::uint32_t id = l.nextId++;
  l.calls.emplace(id, std::move(call));
  HWND w = LoopWindow();
  if (w == nullptr || !PostMessageA(w, kCallMessage, id, 0)) l.calls.erase(id);
}

void PumpPendingMessages() {
  // Only messages that wait now: stop at the first empty look at the queue.
  MSG msg;
  int guard = 100000;
  while (guard-- > 0 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

void DiscardPostedCalls() {
  Loop& l = TheLoop();
  l.calls.clear();
  if (l.window != nullptr) {
    DestroyWindow(l.window);
    l.window = nullptr;
  }
}

void ShowErrorBox(const Text& text) {
  HWND owner = GetActiveWindow();
  MessageBoxA(owner, text.c_str(), "Vondrel DX Contest", MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

}  // namespace vdx::detail
