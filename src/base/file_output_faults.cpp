#include <atomic>

#include "base/file_output.h"

namespace vdx {
namespace {
std::atomic<FileFaults*> installed{nullptr};
}

std::error_code InjectedFault(FileOp op, const Text& path) {
  FileFaults* const faults = installed.load(std::memory_order_acquire);
  if (faults == nullptr) return {};
  const int err = faults->Before(op, path);
  return err == 0 ? std::error_code() : std::error_code(err, std::generic_category());
}

ScopedFileFaults::ScopedFileFaults(FileFaults& faults) { installed.store(&faults, std::memory_order_release); }

ScopedFileFaults::~ScopedFileFaults() { installed.store(nullptr, std::memory_order_release); }

}  // namespace vdx
