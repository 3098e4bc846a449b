#pragma once
// The plug-in DLL loaded by path, its six entry points called with Pascal's register convention.
#include <cstdint>
#include <string>

#include "records.h"
#include "support/library.h"

namespace vondrel_host {

class Plugin {
 public:
#define VDX_REGISTER __attribute__((regparm(3)))
  using GrabNumberFn = void(VDX_REGISTER*)(const ContestData*, ShortString*);
  using ReleaseFn = void(VDX_REGISTER*)();
  using ScoreFn = std::int32_t(VDX_REGISTER*)(const ContestData*);
  using RunFn = std::uintptr_t(VDX_REGISTER*)(std::int32_t, const ContestData*);
  using GetInfoFn = void(VDX_REGISTER*)(PluginInfo*);
#undef VDX_REGISTER

  // Throws Failure when the DLL cannot be loaded or lacks an entry point.
  explicit Plugin(const std::string& path);

  bool Loaded() const { return library_.Loaded(); }
  void Unload() { library_.Unload(); }

  GrabNumberFn GrabNumber;
  ReleaseFn Release;
  ScoreFn GetScore;
  ScoreFn AddQSO;
  RunFn Run;
  GetInfoFn GetInfo;

 private:
  template <typename F>
  F Entry(const char* name);

  vdx::support::Library library_;
};

}  // namespace vondrel_host
