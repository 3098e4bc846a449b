#include <dlfcn.h>

#include "support/library.h"

namespace vdx::support {

Library::Library(const std::string& path) : handle_(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
  if (handle_ == nullptr) {
    const char* why = dlerror();
    error_ = "cannot load " + path + (why != nullptr ? std::string(": ") + why : std::string());
  }
}

bool Library::Unload() {
  if (handle_ == nullptr) return false;
  const int rc = dlclose(handle_);
  handle_ = nullptr;
  return rc == 0;
}

void* Library::Symbol(const char* name) const { return handle_ == nullptr ? nullptr : dlsym(handle_, name); }

}  // namespace vdx::support
