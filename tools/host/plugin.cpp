#include "plugin.h"

#include "output.h"

namespace vondrel_host {

template <typename F>
F Plugin::Entry(const char* name) {
  const auto p = library_.Function<F>(name);
  if (p == nullptr) {
    library_.Unload();
    throw Failure(std::string("the DLL does not export ") + name);
  }
  return p;
}

Plugin::Plugin(const std::string& path) : library_(path) {
  if (!library_.Loaded()) throw Failure(library_.Error());
  GrabNumber = Entry<GrabNumberFn>("_GrabNumber");
  Release = Entry<ReleaseFn>("_Release");
  GetScore = Entry<ScoreFn>("_GetScore");
  AddQSO = Entry<ScoreFn>("_AddQSO");
  Run = Entry<RunFn>("_Run");
  GetInfo = Entry<GetInfoFn>("_GetInfo");
}

}  // namespace vondrel_host
