/*
 * Loads the DLL and resolves each entry point by name, so a fully constructed Plugin holds no null
 * pointer.
 */
#include "plugin.h"

#include "output.h"

namespace vdx::host {

template <typename F>
F Plugin::Entry(const char* name) {
  const auto p = library_.Function<F>(name);
  if (p == nullptr) {
    library_.Unload();
    throw Failure(std::string("the DLL does not export ") + name);
  }
  return p;
}

// Unload leaves these pointers unchanged, so callers must check Loaded() before using one.
Plugin::Plugin(const std::string& path) : library_(path) {
  if (!library_.Loaded()) throw Failure(library_.Error());
  GrabNumber = Entry<TGrabNumberProc>(VONDREL_GRABNUMBER);
  Release = Entry<TReleaseProc>(VONDREL_RELEASE);
  GetScore = Entry<TGetScoreProc>(VONDREL_GETSCORE);
  AddQSO = Entry<TAddQSOProc>(VONDREL_ADDQSO);
  Run = Entry<TRunProc>(VONDREL_RUN);
  GetInfo = Entry<TGetInfoProc>(VONDREL_GETINFO);
}

}  // namespace vdx::host
