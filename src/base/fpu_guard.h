#pragma once
// Pascal hosts run with x87 exceptions unmasked. Every entry point masks them while it runs and
// hands the host back its own control word, with no flag of ours left pending.
#include <cfenv>

namespace vdx {

class FpuGuard {
 public:
  FpuGuard() {
#if defined(__i386__)
    __asm__ volatile("fnstcw %0" : "=m"(saved_));
    unsigned short masked = static_cast<unsigned short>(saved_ | 0x3F);
    __asm__ volatile("fnclex\n\tfldcw %0" : : "m"(masked));
#else
    std::feholdexcept(&env_);
#endif
  }
  ~FpuGuard() {
#if defined(__i386__)
    __asm__ volatile("fnclex\n\tfldcw %0" : : "m"(saved_));
#else
    std::feclearexcept(FE_ALL_EXCEPT);
    std::fesetenv(&env_);
#endif
  }
  FpuGuard(const FpuGuard&) = delete;
  FpuGuard& operator=(const FpuGuard&) = delete;

 private:
#if defined(__i386__)
  unsigned short saved_ = 0;
#else
  std::fenv_t env_{};
#endif
};

}  // namespace vdx
