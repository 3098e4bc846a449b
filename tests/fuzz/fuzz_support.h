#pragma once
// What the fuzz targets share: a check that ends the process on a broken invariant, a reader of
// the fuzzer's bytes, and a temporary folder that is removed at exit.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

// A broken invariant is a finding: say which, then end the run so the fuzzer keeps the input.
#define FUZZ_CHECK(cond, ...)                                                       \
  do {                                                                              \
    if (!(cond)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
      std::fprintf(stderr, __VA_ARGS__);                                            \
      std::fprintf(stderr, "\n");                                                   \
      std::abort();                                                                 \
    }                                                                               \
  } while (0)

namespace vdx::fuzz {

// Takes the input front to back; past its end every read gives zeros or an empty text.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, size_t size) : p_(data), n_(size) {}
  bool Empty() const { return n_ == 0; }
  size_t Left() const { return n_; }
  std::uint8_t Byte() {
    if (n_ == 0) return 0;
    --n_;
    return *p_++;
  }
  std::uint16_t Word() { return static_cast<std::uint16_t>(Byte() | Byte() << 8); }
  std::string_view Take(size_t n) {
    if (n > n_) n = n_;
    std::string_view s(reinterpret_cast<const char*>(p_), n);
    p_ += n;
    n_ -= n;
    return s;
  }
  // A text of up to 255 bytes, its length in the first byte.
  std::string_view Text() { return Take(Byte()); }
  std::string_view Rest() { return Take(n_); }

 private:
  const std::uint8_t* p_;
  size_t n_;
};

// A folder under /tmp for the life of the process; removed at its normal exit.
inline const std::filesystem::path& ScratchFolder() {
  static const std::filesystem::path* path = [] {
    char tmpl[] = "/tmp/vdx-fuzz-XXXXXX";
    if (mkdtemp(tmpl) == nullptr) {
      std::perror("mkdtemp");
      std::abort();
    }
    auto* p = new std::filesystem::path(tmpl);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(*path, ec);
    });
    return p;
  }();
  return *path;
}

}  // namespace vdx::fuzz
