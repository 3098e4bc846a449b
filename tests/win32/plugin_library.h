#pragma once
// The plug-in DLL as a host sees it: loaded by path, its six entry points called with the
// register convention, plus the records and the message pumping a host does around them.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "host/records.h"
#include "support/library.h"
#include "support/message_pump.h"
#include "support/wine_paths.h"

namespace vdx::wintest {

using vdx::support::ExecutableBaseName;
using vdx::support::ExecutableFolder;
using vdx::support::FileExists;
using vdx::support::PumpMessages;
using vdx::support::ToUnixPath;
using vdx::support::ToWindowsPath;
using vdx::support::WriteWholeFile;

using vdx::ShortString;
using vdx::TContestData;
using vdx::TPluginInfo;

#define VDX_REGISTER __attribute__((regparm(3)))
using GrabNumberFn = void(VDX_REGISTER*)(const TContestData*, ShortString*);
using ReleaseFn = void(VDX_REGISTER*)();
using GetScoreFn = std::int32_t(VDX_REGISTER*)(const TContestData*);
using AddQsoFn = std::int32_t(VDX_REGISTER*)(const TContestData*);
using RunFn = std::uintptr_t(VDX_REGISTER*)(std::int32_t, const TContestData*);
using GetInfoFn = void(VDX_REGISTER*)(TPluginInfo*);
#undef VDX_REGISTER

// The DLL's path: the VondrelDXContest.dll in the executable's folder, unless TakeDllArgument set
// another.
inline std::string& PluginPath() {
  static std::string path = ExecutableFolder() + "VondrelDXContest.dll";
  return path;
}

// The suite's own command-line arguments, after GoogleTest has taken its: --dll=PATH (a Unix or
// Windows path) names the plug-in to load. False, after a line on stderr, for any other argument.
inline bool TakeDllArgument(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--dll=", 6) != 0) {
      std::fprintf(stderr, "unknown argument: %s\n", argv[i]);
      return false;
    }
    PluginPath() = ToWindowsPath(argv[i] + 6);
  }
  return true;
}

class PluginLibrary {
 public:
  PluginLibrary() : PluginLibrary(PluginPath()) {}
  explicit PluginLibrary(const std::string& windowsPath) : library_(windowsPath) {
    GrabNumber = library_.Function<GrabNumberFn>("_GrabNumber");
    Release = library_.Function<ReleaseFn>("_Release");
    GetScore = library_.Function<GetScoreFn>("_GetScore");
    AddQSO = library_.Function<AddQsoFn>("_AddQSO");
    Run = library_.Function<RunFn>("_Run");
    GetInfo = library_.Function<GetInfoFn>("_GetInfo");
  }

  bool Loaded() const { return library_.Loaded() && GrabNumber && Release && GetScore && AddQSO && Run && GetInfo; }
  HMODULE Module() const { return static_cast<HMODULE>(library_.Handle()); }
  // FreeLibrary; true when the system accepted it.
  bool Unload() { return library_.Unload(); }

  GrabNumberFn GrabNumber = nullptr;
  ReleaseFn Release = nullptr;
  GetScoreFn GetScore = nullptr;
  AddQsoFn AddQSO = nullptr;
  RunFn Run = nullptr;
  GetInfoFn GetInfo = nullptr;

 private:
  vdx::support::Library library_;
};

inline std::string Str(const ShortString& s) { return std::string(s.Chars, s.Length); }

// Writes a short string the way a Pascal host does: length byte and characters.
inline void Put(ShortString& slot, std::string_view text) {
  const size_t n = text.size() > 255 ? 255 : text.size();
  slot.Length = static_cast<std::uint8_t>(n);
  std::memcpy(slot.Chars, text.data(), n);
}

struct Qso {
  std::string call, band, mode, dxcc, continent, report = "599 001", mainPrefix = "";
};

// A zeroed record for the given log table, own station and window caption.
inline TContestData MakeRecord(void* connection, std::string_view table, std::string_view ownDxcc = "UR",
                               std::string_view ownContinent = "EU", std::string_view caption = "UR5TEST") {
  TContestData d;
  std::memset(&d, 0, sizeof d);
  d.Connection = connection;
  Put(d.TableName, table);
  Put(d.OwnDxccPrefix, ownDxcc);
  Put(d.OwnContinent, ownContinent);
  Put(d.CaptionPrefix, caption);
  return d;
}

inline void SetQso(TContestData& d, const Qso& q) {
  Put(d.CallSign, q.call);
  Put(d.Band, q.band);
  Put(d.Mode, q.mode);
  Put(d.DxccPrefix, q.dxcc);
  Put(d.Continent, q.continent);
  Put(d.ReportReceived, q.report);
  Put(d.MainPrefix, q.mainPrefix);
}

// Pumps until the window is gone; false if it still exists after `ms` milliseconds.
inline bool PumpUntilDestroyed(HWND hwnd, DWORD ms = 3000) {
  const DWORD start = GetTickCount();
  while (IsWindow(hwnd)) {
    if (GetTickCount() - start >= ms) return false;
    PumpMessages(10);
  }
  return true;
}

inline std::string WindowText(HWND hwnd) {
  char buf[512] = {};
  const int n = GetWindowTextA(hwnd, buf, sizeof buf);
  return std::string(buf, n > 0 ? static_cast<size_t>(n) : 0);
}

inline HWND AsHwnd(std::uintptr_t v) { return reinterpret_cast<HWND>(v); }

}  // namespace vdx::wintest
