#pragma once
// A shared library loaded by path (UTF-8) for as long as the object lives: a DLL through LoadLibraryW
// on Windows, a shared object through dlopen elsewhere.
#include <string>

namespace vdx::support {

class Library {
 public:
  // Loaded() is false, and Error() says why, when the library cannot be loaded.
  explicit Library(const std::string& path);
  ~Library() { Unload(); }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  bool Loaded() const { return handle_ != nullptr; }
  const std::string& Error() const { return error_; }
  // The module handle (HMODULE on Windows); null once unloaded.
  void* Handle() const { return handle_; }
  // Frees the library; true when the system accepted it.
  bool Unload();

  // The exported symbol `name`; null when there is none.
  void* Symbol(const char* name) const;
  template <typename F>
  F Function(const char* name) const {
    return reinterpret_cast<F>(Symbol(name));
  }

 private:
  void* handle_ = nullptr;
  std::string error_;
};

}  // namespace vdx::support
