#pragma once
// One run of the host: the plug-in, the log database (connected on first need) and the record
// the host fills, and a method per command. The commands are grouped by job in files of their
// own: the entry points (session.cpp), the replay of a log table (replay.cpp), the message loop
// and the window (window_commands.cpp).
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "command_line.h"
#include "plugin.h"
#include "short_text.h"
#include "logdb/odbc.h"

namespace vdx::host {

class Session {
 public:
  explicit Session(const Options& o);
  void Execute(const Command& c);

 private:
  Plugin& Loaded();
  void Connect();
  // table_check.cpp: refuses a log table the plug-in would report in a message box
  void CheckLogTable();

  // session.cpp: the entry points
  void Info();
  void Run();
  void SetQso(const std::vector<std::string>& a);
  void Score(const std::vector<std::string>& a, bool add);
  void Grab(const std::string& mainPrefix);
  void Release();
  void Unload();
  // replay.cpp
  void Replay(const std::string& label, const std::string& table);
  // replay_file.cpp
  void ReplayFile(const std::string& path);
  // window_commands.cpp
  void Pump(const char* label, DWORD ms);
  void WaitClose(DWORD timeout);
  void ScreenshotWait(DWORD ms);
  void Show();
  void Click(const std::string& caption);

  // A scratch database made when no --db is given, removed when the session ends.
  struct ScratchFile {
    std::string windowsPath;
    ~ScratchFile();
  };

  Options options_;
  ScratchFile scratch_;                        // declared before the connection: outlives it
  std::unique_ptr<vdx::odbc::Connection> db_;  // declared before the plug-in: outlives its window
  Plugin plugin_;
  TContestData record_;
  HWND window_ = nullptr;
};

}  // namespace vdx::host
