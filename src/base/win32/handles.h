/*
 * A move-only owner whose traits class supplies the value that means "no handle" and the call that
 * closes one. Moving from an owner or releasing it leaves that value behind, so a handle has one
 * owner at a time and is closed once.
 */
#pragma once
// RAII owners of the Win32 handles the plug-in makes (files, registry keys), and the text of the
// last system error.
#include <windows.h>

#include <string>
#include <utility>

namespace vdx::win32 {

template <typename H, typename Traits>
class UniqueHandle {
 public:
  UniqueHandle() = default;
  explicit UniqueHandle(H h) : h_(h) {}
  ~UniqueHandle() { reset(); }
  UniqueHandle(UniqueHandle&& o) noexcept : h_(std::exchange(o.h_, Traits::Invalid())) {}
  UniqueHandle& operator=(UniqueHandle&& o) noexcept {
    // Without this test a self-move would close the very handle it is to keep.
    if (this != &o) {
      reset();
      h_ = std::exchange(o.h_, Traits::Invalid());
    }
    return *this;
  }
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  H get() const { return h_; }
  explicit operator bool() const { return h_ != Traits::Invalid(); }
  // The caller takes over closing the handle.
  H release() { return std::exchange(h_, Traits::Invalid()); }
  // The old handle is closed before h is stored, so h must not be the one already held.
  void reset(H h = Traits::Invalid()) {
    if (h_ != Traits::Invalid()) Traits::Close(h_);
    h_ = h;
  }

 private:
  H h_ = Traits::Invalid();
};

// CreateFile reports failure with INVALID_HANDLE_VALUE, not null, so files and registry keys need
// different empty values.
struct FileTraits {
  static HANDLE Invalid() { return INVALID_HANDLE_VALUE; }
  static void Close(HANDLE h) { CloseHandle(h); }
};
struct KeyTraits {
  static HKEY Invalid() { return nullptr; }
  static void Close(HKEY h) { RegCloseKey(h); }
};
using FileHandle = UniqueHandle<HANDLE, FileTraits>;
using KeyHandle = UniqueHandle<HKEY, KeyTraits>;

std::string LastErrorText();

}  // namespace vdx::win32
