#pragma once
// The plug-in DLL loaded by path, its six entry points called with Pascal's register convention
// through the function pointer types of the header hosts get.
#include <string>

#include "support/library.h"
#include "vondrel_plugin.h"

namespace vdx::host {

class Plugin {
 public:
  // Throws Failure when the DLL cannot be loaded or lacks an entry point.
  explicit Plugin(const std::string& path);

  bool Loaded() const { return library_.Loaded(); }
  void Unload() { library_.Unload(); }

  TGrabNumberProc GrabNumber;
  TReleaseProc Release;
  TGetScoreProc GetScore;
  TAddQSOProc AddQSO;
  TRunProc Run;
  TGetInfoProc GetInfo;

 private:
  template <typename F>
  F Entry(const char* name);

  vdx::support::Library library_;
};

}  // namespace vdx::host
