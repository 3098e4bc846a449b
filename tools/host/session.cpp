/*
 * Carries out the commands that call the plug-in's entry points, and owns the connection they
 * share. Execute picks the method; the method fills slots of the one record, passes its address to
 * the DLL and prints the answer. The record outlives each command, so a slot keeps its value until
 * something sets it again. Connect fills in the database handle when run or a replay first needs
 * it, and the window returned by Run is kept for the window commands.
 */
#include "session.h"

#include <cstdint>
#include <cstring>

#include "output.h"
#include "support/log_table.h"
#include "support/wine_paths.h"

namespace vdx::host {

using vdx::support::ExecutableFolder;
using vdx::support::ToWindowsPath;
using vdx::support::Utf16;
using vdx::support::Utf8;

Session::Session(const Options& o)
    : options_(o), plugin_(o.dll.empty() ? ExecutableFolder() + "VondrelDXContest.dll" : ToWindowsPath(o.dll)) {
  // Zeroing gives every short string length 0 and leaves the connection null until Connect
  // succeeds.
  std::memset(&record_, 0, sizeof record_);
  SetShortText(record_.TableName, o.table);
  SetShortText(record_.CaptionPrefix, o.caption);
  SetShortText(record_.OwnDxccPrefix, o.ownPrefix);
  SetShortText(record_.OwnContinent, o.ownContinent);
}

// The a[0] accesses rely on the minimum counts ParseCommandLine has enforced. The test for replay
// with a file must come before the plain one, which would match both.
void Session::Execute(const Command& c) {
  const auto& a = c.args;
  if (c.name == "info") Info();
  else if (c.name == "run") Run();
  else if (c.name == "score") Score(a, false);
  else if (c.name == "add") Score(a, true);
  else if (c.name == "replay" && !a.empty()) ReplayFile(a[0]);
  else if (c.name == "replay") Replay("replay", options_.table);
  else if (c.name == "replay-from") Replay("replay-from " + a[0], a[0]);
  else if (c.name == "grab") Grab(a[0]);
  else if (c.name == "pump") Pump("pump", Milliseconds(a[0]));
  else if (c.name == "release") Release();
  else if (c.name == "unload") Unload();
  else if (c.name == "wait-close") WaitClose(a.empty() ? 60000 : Milliseconds(a[0]));
  else if (c.name == "screenshot-wait") ScreenshotWait(Milliseconds(a[0]));
  else if (c.name == "click") Click(a[0]);
  else if (c.name == "show") Show();
}

// Access to the entry points goes through here, because after an unload the stored pointers refer
// to code that is gone.
Plugin& Session::Loaded() {
  if (!plugin_.Loaded()) throw Failure("the plug-in is unloaded");
  return plugin_;
}

Session::ScratchFile::~ScratchFile() {
  // An empty path means that no scratch database was made.
  if (!windowsPath.empty()) DeleteFileW(Utf16(windowsPath).c_str());
}

void Session::Connect() {
  if (db_ != nullptr) return;
  try {
    if (!options_.odbc.empty()) {
      db_ = std::make_unique<vdx::odbc::Connection>(options_.odbc, options_.waitSeconds);
    } else if (options_.db.empty()) {
      // An empty log table of the host's layout in the temporary folder, this process's own.
      wchar_t folder[MAX_PATH + 1] = {};
      GetTempPathW(MAX_PATH + 1, folder);
      // The process id keeps hosts running side by side apart. The path is stored before
      // connecting, so the file is removed even if a later step fails.
      scratch_.windowsPath = Utf8(folder) + "vondrel-host-" + std::to_string(GetCurrentProcessId()) + ".db";
      // Clears a leftover from an earlier process with the same id, whose table would make the
      // creation below fail. Finding no such file is fine.
      DeleteFileW(Utf16(scratch_.windowsPath).c_str());
      db_ = std::make_unique<vdx::odbc::Connection>(
          vdx::odbc::SqliteConnectionString(vdx::support::SqliteDriverPath(scratch_.windowsPath), true));
      try {
        db_->Exec(vdx::support::CreateLogTableSql({.name = options_.table, .loggerTable = false, .cqZone = "INTEGER"}));
      } catch (const vdx::EDatabaseError& e) {
        // Thrown as Failure so that the outer handler does not report it as a failed connection.
        throw Failure(std::string("ODBC: create the log table: ") + e.what());
      }
    } else {
      // The driver's timeout is in milliseconds: 5 seconds becomes 5000.
      db_ = std::make_unique<vdx::odbc::Connection>(vdx::odbc::SqliteConnectionString(
          vdx::support::SqliteDriverPath(options_.db), false, options_.waitSeconds * 1000));
    }
  } catch (const vdx::EDatabaseError& e) {
    throw Failure(std::string("ODBC: cannot connect: ") + e.what());
  }
  record_.Connection = db_->Handle();
}

void Session::Info() {
  TPluginInfo info{};
  Loaded().GetInfo(&info);
  Say("info: name=\"" + ShortText(info.PluginName) + "\" value=" + std::to_string(info.PluginValue) + " kind=\"" +
      ShortText(info.PluginKind) + "\" kind-value=" + std::to_string(info.KindValue));
}

void Session::Run() {
  Connect();
  if (!options_.dismissDialogs) CheckLogTable();
  window_ = static_cast<HWND>(Loaded().Run(0, &record_));
  // A null window is reported, not treated as a failure; ReplayFile will then call Run again.
  if (window_ == nullptr) return Say("run: hwnd=0x00000000 (no window)");
  wchar_t caption[512] = {};
  GetWindowTextW(window_, caption, 512);
  Say("run: hwnd=" + Hex(reinterpret_cast<std::uintptr_t>(window_)) + " caption=\"" + Utf8(caption) + "\"");
}

// CALL BAND MODE PREFIX CONT [REPORT] [MAINPREFIX]
void Session::SetQso(const std::vector<std::string>& a) {
  SetShortText(record_.CallSign, a[0]);
  SetShortText(record_.Band, a[1]);
  SetShortText(record_.Mode, a[2]);
  SetShortText(record_.DxccPrefix, a[3]);
  SetShortText(record_.Continent, a[4]);
  // Omitted optional arguments are cleared, or the values of the previous QSO would remain in the
  // record.
  SetShortText(record_.ReportReceived, a.size() > 5 ? a[5] : "");
  SetShortText(record_.MainPrefix, a.size() > 6 ? a[6] : "");
}

// Does not connect by itself: before the first run or replay the record's connection is still
// null.
void Session::Score(const std::vector<std::string>& a, bool add) {
  SetQso(a);
  const std::int32_t r = add ? Loaded().AddQSO(&record_) : Loaded().GetScore(&record_);
  Say(std::string(add ? "add " : "score ") + a[0] + " " + a[1] + " " + a[2] + ": " + std::to_string(r));
}

void Session::Grab(const std::string& mainPrefix) {
  SetShortText(record_.MainPrefix, mainPrefix);
  TShortString answer, untouched;
  // The fill pattern tells "nothing written" from an empty answer: an empty string sets the length
  // byte to 0, which differs from 0xFF.
  std::memset(&answer, 0xFF, sizeof answer);
  untouched = answer;
  Loaded().GrabNumber(&record_, &answer);
  if (std::memcmp(&answer, &untouched, sizeof answer) == 0) return Say("grab " + mainPrefix + ": no answer");
  Say("grab " + mainPrefix + ": \"" + ShortText(answer) + "\"");
}

void Session::Release() {
  // window_ keeps its old value; show, click and wait-close test it with IsWindow.
  Loaded().Release();
  Say("release: done");
}

void Session::Unload() {
  // Later commands that need the DLL, a second unload included, fail in Loaded().
  Loaded().Unload();
  Say("unload: done");
}

}  // namespace vdx::host
