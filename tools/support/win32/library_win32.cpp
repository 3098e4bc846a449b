#include <windows.h>

#include "support/library.h"
#include "support/wine_paths.h"

namespace vdx::support {

Library::Library(const std::string& path) : handle_(LoadLibraryW(Utf16(path).c_str())) {
  if (handle_ == nullptr) error_ = "cannot load " + path + " (error " + std::to_string(GetLastError()) + ")";
}

bool Library::Unload() {
  if (handle_ == nullptr) return false;
  const BOOL ok = FreeLibrary(static_cast<HMODULE>(handle_));
  handle_ = nullptr;
  return ok != FALSE;
}

void* Library::Symbol(const char* name) const {
  if (handle_ == nullptr) return nullptr;
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
}

}  // namespace vdx::support
