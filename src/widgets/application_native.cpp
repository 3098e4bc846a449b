// Headless message queue: posted calls run when the loop is pumped.
#include <cstdio>
#include <deque>

#include "widgets/application.h"
#include "widgets/module_statics.h"

namespace vdx::detail {

namespace {
std::deque<std::function<void()>>& Queue() {
  static std::deque<std::function<void()>> q;
  return q;
}
}  // namespace

void ConstructPlatformStatics() {
  Queue();
  ConstructSettingsStore();
}

void PostToLoop(std::function<void()> call) { Queue().push_back(std::move(call)); }

void PumpPendingMessages() {
  // Only what waits now; calls posted meanwhile wait for the next pump.
  size_t n = Queue().size();
  while (n-- > 0 && !Queue().empty()) {
    auto call = std::move(Queue().front());
    Queue().pop_front();
    call();
  }
}

void DiscardPostedCalls() { Queue().clear(); }

void ShowErrorBox(const Text& text) {
  if (Application.PrintErrors) std::fprintf(stderr, "error: %s\n", text.c_str());
}

}  // namespace vdx::detail
