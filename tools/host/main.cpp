// vondrel-host: a small logging host for the plug-in. It loads VondrelDXContest.dll, opens the
// log database through ODBC and drives the entry points the way a logger does, one command
// after another, printing one line per command.
//
//   vondrel-host --db /unix/path/log.db [--table Log] [--dll path] [--own-prefix UR]
//                [--own-continent EU] [--caption TEXT] [--dismiss-dialogs] COMMAND...
//   vondrel-host --version
//
// --dismiss-dialogs closes the plug-in's message boxes (pressing their default button) and
// prints a line "dialog: CAPTION: TEXT" for each after the command that showed it; without it
// a message box waits for the operator.
//
// Commands (run in order):
//   info                                    _GetInfo
//   run                                     open the database, _Run, show the window's caption
//   score CALL BAND MODE PREFIX CONT [REPORT]              _GetScore
//   add CALL BAND MODE PREFIX CONT [REPORT] [MAINPREFIX]   _AddQSO
//   replay                                  every row of the table, in QSOId (or rowid) order,
//                                           through _GetScore then _AddQSO
//   replay-from TABLE                       the same with the rows of another table
//   grab MAINPREFIX                         _GrabNumber
//   pump MS                                 message loop for MS milliseconds
//   release                                 _Release
//   unload                                  FreeLibrary
//   wait-close [MS]                         message loop until the window is closed (default 60000)
//   screenshot-wait MS                      message loop while an external tool captures the screen
//   click CAPTION                           click the statistics window's control with that caption
//   show                                    print the score line the statistics window shows
//
// Exit status 0 on success, 1 on a bad argument, a DLL that cannot be loaded or an ODBC failure.
#include <windows.h>
#include <sql.h>
#include <sqlext.h>

#include "dialog_watcher.h"
#include "vondrel_version.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

// ---------------------------------------------------------------- records exchanged with the DLL

#pragma pack(push, 1)
struct ShortString {
  std::uint8_t length;
  char chars[255];

  std::string Get() const { return std::string(chars, length); }
  void Set(std::string_view s) {
    length = static_cast<std::uint8_t>(s.size() > 255 ? 255 : s.size());
    std::memcpy(chars, s.data(), length);
  }
};

struct ContestData {
  void* connection;  // SQLHDBC
  std::uint8_t unused4[8];
  ShortString tableName;
  ShortString callSign;
  std::uint8_t unused524[16];
  ShortString band, mode, continent, reportReceived;
  ShortString slot4, slot5, slot6;
  ShortString mainPrefix, dxccPrefix, cqZone;
  ShortString slot10, slot11, slot12;
  ShortString captionPrefix, ownContinent, slot15, ownDxccPrefix;
  ShortString slot17, slot18, slot19, slot20;
};

struct PluginInfo {
  ShortString name;
  std::int32_t value;
  ShortString kind;
  std::int32_t kindValue;
};
#pragma pack(pop)
static_assert(sizeof(ContestData) == 5916 && offsetof(ContestData, ownDxccPrefix) == 4636);
static_assert(sizeof(PluginInfo) == 520 && offsetof(PluginInfo, kind) == 260);

struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

void Say(const std::string& line) {
  std::fputs((line + "\n").c_str(), stdout);
  std::fflush(stdout);
}

std::string Hex(std::uintptr_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08X", static_cast<unsigned>(v));
  return buf;
}

// ---------------------------------------------------------------- paths under Wine

std::wstring Widen(const std::string& s) {
  const int n = MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, nullptr, 0);
  std::wstring w(n > 0 ? static_cast<size_t>(n) : 1, L'\0');
  MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, w.data(), n);
  return w;
}

std::string Narrow(const wchar_t* w) {
  const int n = WideCharToMultiByte(CP_ACP, 0, w, -1, nullptr, 0, nullptr, nullptr);
  std::string s(n > 0 ? static_cast<size_t>(n) : 1, '\0');
  WideCharToMultiByte(CP_ACP, 0, w, -1, s.data(), n, nullptr, nullptr);
  s.resize(std::strlen(s.c_str()));
  return s;
}

template <typename F>
F WineFunction(const char* name) {
  return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), name)));
}

// A Unix path ("/a/b") as a Windows path; other paths unchanged.
std::string WindowsPath(const std::string& path) {
  if (path.empty() || path[0] != '/') return path;
  if (auto toDos = WineFunction<WCHAR*(CDECL*)(LPCSTR)>("wine_get_dos_file_name")) {
    if (WCHAR* w = toDos(path.c_str())) {
      std::string s = Narrow(w);
      HeapFree(GetProcessHeap(), 0, w);
      return s;
    }
  }
  std::string s = "Z:" + path;
  for (char& c : s)
    if (c == '/') c = '\\';
  return s;
}

// A Windows path ("Z:\a\b") as the Unix path the ODBC driver needs; other paths unchanged.
std::string UnixPath(const std::string& path) {
  if (path.size() < 3 || path[1] != ':') return path;
  if (auto toUnix = WineFunction<char*(CDECL*)(LPCWSTR)>("wine_get_unix_file_name")) {
    if (char* u = toUnix(Widen(path).c_str())) {
      std::string s = u;
      HeapFree(GetProcessHeap(), 0, u);
      return s;
    }
  }
  return path;
}

std::string ExecutableFolder() {
  char buf[MAX_PATH * 2] = {};
  const DWORD n = GetModuleFileNameA(nullptr, buf, sizeof buf);
  const std::string s(buf, n);
  return s.substr(0, s.find_last_of("\\/") + 1);
}

// ---------------------------------------------------------------- the plug-in

class Plugin {
 public:
#define VDX_REGISTER __attribute__((regparm(3)))
  using GrabNumberFn = void(VDX_REGISTER*)(const ContestData*, ShortString*);
  using ReleaseFn = void(VDX_REGISTER*)();
  using ScoreFn = std::int32_t(VDX_REGISTER*)(const ContestData*);
  using RunFn = std::uintptr_t(VDX_REGISTER*)(std::int32_t, const ContestData*);
  using GetInfoFn = void(VDX_REGISTER*)(PluginInfo*);
#undef VDX_REGISTER

  explicit Plugin(const std::string& path) : module_(LoadLibraryA(path.c_str())) {
    if (module_ == nullptr) throw Failure("cannot load " + path + " (error " + std::to_string(GetLastError()) + ")");
    GrabNumber = Entry<GrabNumberFn>("_GrabNumber");
    Release = Entry<ReleaseFn>("_Release");
    GetScore = Entry<ScoreFn>("_GetScore");
    AddQSO = Entry<ScoreFn>("_AddQSO");
    Run = Entry<RunFn>("_Run");
    GetInfo = Entry<GetInfoFn>("_GetInfo");
  }
  ~Plugin() { Unload(); }
  Plugin(const Plugin&) = delete;
  Plugin& operator=(const Plugin&) = delete;

  bool Loaded() const { return module_ != nullptr; }
  void Unload() {
    if (module_ != nullptr) FreeLibrary(module_);
    module_ = nullptr;
  }

  GrabNumberFn GrabNumber;
  ReleaseFn Release;
  ScoreFn GetScore;
  ScoreFn AddQSO;
  RunFn Run;
  GetInfoFn GetInfo;

 private:
  template <typename F>
  F Entry(const char* name) {
    auto* p = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
    if (p == nullptr) {
      Unload();
      throw Failure(std::string("the DLL does not export ") + name);
    }
    return p;
  }
  HMODULE module_;
};

// ---------------------------------------------------------------- ODBC

class OdbcConnection {
 public:
  explicit OdbcConnection(const std::string& unixPath) {
    Check(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_), SQL_HANDLE_ENV, SQL_NULL_HANDLE, "environment");
    SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    Check(SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_), SQL_HANDLE_ENV, env_, "connection handle");
    std::string in = "Driver={SQLite3};Database=" + unixPath + ";NoCreat=1;";
    SQLCHAR out[1024];
    SQLSMALLINT outLen = 0;
    Check(SQLDriverConnect(dbc_, nullptr, reinterpret_cast<SQLCHAR*>(in.data()), SQL_NTS, out, sizeof out, &outLen,
                           SQL_DRIVER_NOPROMPT),
          SQL_HANDLE_DBC, dbc_, "connect to " + unixPath);
    connected_ = true;
  }
  ~OdbcConnection() {
    if (connected_) SQLDisconnect(dbc_);
    if (dbc_ != SQL_NULL_HDBC) SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
    if (env_ != SQL_NULL_HENV) SQLFreeHandle(SQL_HANDLE_ENV, env_);
  }
  OdbcConnection(const OdbcConnection&) = delete;
  OdbcConnection& operator=(const OdbcConnection&) = delete;

  SQLHDBC Handle() const { return dbc_; }

  static void Check(SQLRETURN rc, SQLSMALLINT type, SQLHANDLE h, const std::string& what) {
    if (!SQL_SUCCEEDED(rc)) throw Failure("ODBC: " + what + ": " + Diagnostic(type, h));
  }
  static std::string Diagnostic(SQLSMALLINT type, SQLHANDLE h) {
    SQLCHAR state[6] = {}, text[512] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT len = 0;
    if (h == SQL_NULL_HANDLE || !SQL_SUCCEEDED(SQLGetDiagRec(type, h, 1, state, &native, text, sizeof text, &len)))
      return "no diagnostic";
    return std::string(reinterpret_cast<char*>(state)) + " " + reinterpret_cast<char*>(text);
  }

 private:
  SQLHENV env_ = SQL_NULL_HENV;
  SQLHDBC dbc_ = SQL_NULL_HDBC;
  bool connected_ = false;
};

class OdbcStatement {
 public:
  explicit OdbcStatement(SQLHDBC dbc) {
    OdbcConnection::Check(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt_), SQL_HANDLE_DBC, dbc, "statement handle");
  }
  ~OdbcStatement() { SQLFreeHandle(SQL_HANDLE_STMT, stmt_); }
  OdbcStatement(const OdbcStatement&) = delete;
  OdbcStatement& operator=(const OdbcStatement&) = delete;

  // false (with the diagnostic in `error`) when the statement fails.
  bool Exec(std::string sql, std::string& error) {
    if (SQL_SUCCEEDED(SQLExecDirect(stmt_, reinterpret_cast<SQLCHAR*>(sql.data()), SQL_NTS))) return true;
    error = OdbcConnection::Diagnostic(SQL_HANDLE_STMT, stmt_);
    SQLFreeStmt(stmt_, SQL_CLOSE);
    return false;
  }
  bool Fetch() {
    const SQLRETURN rc = SQLFetch(stmt_);
    if (rc == SQL_NO_DATA) return false;
    OdbcConnection::Check(rc, SQL_HANDLE_STMT, stmt_, "fetch");
    return true;
  }
  // Column `n` (from 1) of the current row as text; NULL reads as empty.
  std::string Text(SQLUSMALLINT n) {
    char buf[1024];
    SQLLEN len = 0;
    OdbcConnection::Check(SQLGetData(stmt_, n, SQL_C_CHAR, buf, sizeof buf, &len), SQL_HANDLE_STMT, stmt_, "read");
    if (len == SQL_NULL_DATA || len < 0) return {};
    return std::string(buf, static_cast<size_t>(len) < sizeof buf ? static_cast<size_t>(len) : sizeof buf - 1);
  }

 private:
  SQLHSTMT stmt_ = SQL_NULL_HSTMT;
};

// ---------------------------------------------------------------- the command line

struct Options {
  std::string db, table = "Log", dll, ownPrefix = "UR", ownContinent = "EU", caption = "Host";
  bool dismissDialogs = false;
};

struct Command {
  std::string name;
  std::vector<std::string> args;
};

struct Arity {
  size_t min, max;
};
const std::map<std::string, Arity>& Commands() {
  static const std::map<std::string, Arity> commands = {
      {"info", {0, 0}},  {"run", {0, 0}},         {"score", {5, 6}},   {"add", {5, 7}},
      {"replay", {0, 0}}, {"replay-from", {1, 1}}, {"grab", {1, 1}},    {"pump", {1, 1}},
      {"release", {0, 0}}, {"unload", {0, 0}},     {"wait-close", {0, 1}}, {"screenshot-wait", {1, 1}},
      {"click", {1, 1}},  {"show", {0, 0}},
  };
  return commands;
}

DWORD Milliseconds(const std::string& s) {
  if (s.empty() || s.size() > 9 || s.find_first_not_of("0123456789") != std::string::npos)
    throw Failure("not a number of milliseconds: " + s);
  return static_cast<DWORD>(std::stoul(s));
}

void ParseCommandLine(int argc, char** argv, Options& options, std::vector<Command>& commands) {
  const std::map<std::string, std::string Options::*> valued = {
      {"--db", &Options::db},                 {"--table", &Options::table},
      {"--dll", &Options::dll},               {"--own-prefix", &Options::ownPrefix},
      {"--own-continent", &Options::ownContinent}, {"--caption", &Options::caption}};
  int i = 1;
  for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; i += 2) {
    if (std::strcmp(argv[i], "--dismiss-dialogs") == 0) {
      options.dismissDialogs = true;
      --i;
      continue;
    }
    const auto it = valued.find(argv[i]);
    if (it == valued.end()) throw Failure(std::string("unknown option ") + argv[i]);
    if (i + 1 >= argc) throw Failure(std::string("option ") + argv[i] + " needs a value");
    options.*(it->second) = argv[i + 1];
  }
  if (options.db.empty()) throw Failure("--db PATH is required");
  while (i < argc) {
    const auto it = Commands().find(argv[i]);
    if (it == Commands().end()) throw Failure(std::string("unknown command ") + argv[i]);
    Command c{argv[i++], {}};
    // Arguments up to the maximum, stopping at the next command's name once the minimum is there.
    while (i < argc && c.args.size() < it->second.max &&
           (c.args.size() < it->second.min || Commands().count(argv[i]) == 0))
      c.args.push_back(argv[i++]);
    if (c.args.size() < it->second.min) throw Failure("command " + c.name + " needs more arguments");
    if (c.name == "pump" || c.name == "screenshot-wait" || c.name == "wait-close")
      for (const std::string& a : c.args) Milliseconds(a);
    commands.push_back(std::move(c));
  }
  if (commands.empty()) throw Failure("no command given");
}

// ---------------------------------------------------------------- the session

void PumpFor(DWORD ms) {
  const DWORD start = GetTickCount();
  for (;;) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    const DWORD spent = GetTickCount() - start;
    if (spent >= ms) return;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, ms - spent, QS_ALLINPUT);
  }
}

class Session {
 public:
  explicit Session(const Options& o)
      : options_(o), plugin_(o.dll.empty() ? ExecutableFolder() + "VondrelDXContest.dll" : WindowsPath(o.dll)) {
    std::memset(&record_, 0, sizeof record_);
    record_.tableName.Set(o.table);
    record_.captionPrefix.Set(o.caption);
    record_.ownDxccPrefix.Set(o.ownPrefix);
    record_.ownContinent.Set(o.ownContinent);
  }

  void Execute(const Command& c) {
    const auto& a = c.args;
    if (c.name == "info") Info();
    else if (c.name == "run") Run();
    else if (c.name == "score") Score(a, false);
    else if (c.name == "add") Score(a, true);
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

 private:
  Plugin& Loaded() {
    if (!plugin_.Loaded()) throw Failure("the plug-in is unloaded");
    return plugin_;
  }
  void Connect() {
    if (db_ == nullptr) {
      db_ = std::make_unique<OdbcConnection>(UnixPath(options_.db));
      record_.connection = db_->Handle();
    }
  }

  void Info() {
    PluginInfo info{};
    Loaded().GetInfo(&info);
    Say("info: name=\"" + info.name.Get() + "\" value=" + std::to_string(info.value) + " kind=\"" + info.kind.Get() +
        "\" kind-value=" + std::to_string(info.kindValue));
  }

  void Run() {
    Connect();
    window_ = reinterpret_cast<HWND>(Loaded().Run(0, &record_));
    if (window_ == nullptr) return Say("run: hwnd=0x00000000 (no window)");
    char caption[512] = {};
    GetWindowTextA(window_, caption, sizeof caption);
    Say("run: hwnd=" + Hex(reinterpret_cast<std::uintptr_t>(window_)) + " caption=\"" + caption + "\"");
  }

  // CALL BAND MODE PREFIX CONT [REPORT] [MAINPREFIX]
  void SetQso(const std::vector<std::string>& a) {
    record_.callSign.Set(a[0]);
    record_.band.Set(a[1]);
    record_.mode.Set(a[2]);
    record_.dxccPrefix.Set(a[3]);
    record_.continent.Set(a[4]);
    record_.reportReceived.Set(a.size() > 5 ? a[5] : "");
    record_.mainPrefix.Set(a.size() > 6 ? a[6] : "");
  }

  void Score(const std::vector<std::string>& a, bool add) {
    SetQso(a);
    const std::int32_t r = add ? Loaded().AddQSO(&record_) : Loaded().GetScore(&record_);
    Say(std::string(add ? "add " : "score ") + a[0] + " " + a[1] + " " + a[2] + ": " + std::to_string(r));
  }

  void Replay(const std::string& label, const std::string& table) {
    Connect();
    Plugin& p = Loaded();
    OdbcStatement st(db_->Handle());
    const std::string select =
        "SELECT \"CallSign\", \"DigiBand\", \"QSOMode\", \"DXCCPrefix\", \"Continent\", \"QSOReportRecived\","
        " \"MainPrefix\", \"CQZone\" FROM \"" + table + "\" ORDER BY ";
    std::string error;
    if (!st.Exec(select + "\"QSOId\"", error) && !st.Exec(select + "rowid", error))
      throw Failure("ODBC: read " + table + ": " + error);
    long rows = 0, scored = 0, dupes = 0, zero = 0, points = 0, mismatches = 0;
    while (st.Fetch()) {
      record_.callSign.Set(st.Text(1));
      record_.band.Set(st.Text(2));
      record_.mode.Set(st.Text(3));
      record_.dxccPrefix.Set(st.Text(4));
      record_.continent.Set(st.Text(5));
      record_.reportReceived.Set(st.Text(6));
      record_.mainPrefix.Set(st.Text(7));
      record_.cqZone.Set(st.Text(8));
      const std::int32_t score = p.GetScore(&record_);
      const std::int32_t added = p.AddQSO(&record_);
      ++rows;
      if (score != added) ++mismatches;
      if (added < 0) ++dupes;
      else if (added == 0) ++zero;
      else {
        ++scored;
        points += added;
      }
    }
    Say(label + ": rows=" + std::to_string(rows) + " scored=" + std::to_string(scored) + " dupes=" +
        std::to_string(dupes) + " zero=" + std::to_string(zero) + " points=" + std::to_string(points) +
        " mismatches=" + std::to_string(mismatches));
  }

  void Grab(const std::string& mainPrefix) {
    record_.mainPrefix.Set(mainPrefix);
    ShortString answer, untouched;
    std::memset(&answer, 0xFF, sizeof answer);
    untouched = answer;
    Loaded().GrabNumber(&record_, &answer);
    if (std::memcmp(&answer, &untouched, sizeof answer) == 0) return Say("grab " + mainPrefix + ": no answer");
    Say("grab " + mainPrefix + ": \"" + answer.Get() + "\"");
  }

  void Pump(const char* label, DWORD ms) {
    PumpFor(ms);
    Say(std::string(label) + ": " + std::to_string(ms) + " ms");
  }

  void Release() {
    Loaded().Release();
    Say("release: done");
  }

  void Unload() {
    Loaded().Unload();
    Say("unload: done");
  }

  void WaitClose(DWORD timeout) {
    if (window_ == nullptr || !IsWindow(window_)) return Say("wait-close: no window");
    const DWORD start = GetTickCount();
    while (IsWindow(window_) && IsWindowVisible(window_)) {
      if (GetTickCount() - start >= timeout) return Say("wait-close: timeout after " + std::to_string(timeout) + " ms");
      PumpFor(20);
    }
    Say("wait-close: closed");
  }

  // Prints the score line the statistics window shows (the text of its label).
  void Show() {
    if (window_ == nullptr || !IsWindow(window_)) return Say("show: no window");
    std::string line;
    EnumChildWindows(
        window_,
        [](HWND h, LPARAM p) -> BOOL CALLBACK {
          char text[256] = {};
          GetWindowTextA(h, text, sizeof text);
          if (std::strncmp(text, "Score: ", 7) != 0) return TRUE;
          *reinterpret_cast<std::string*>(p) = text;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&line));
    Say("show: " + (line.empty() ? std::string("no score line") : line));
  }

  // Clicks the statistics window's control with that caption, as the operator's mouse would.
  void Click(const std::string& caption) {
    if (window_ == nullptr || !IsWindow(window_)) return Say("click " + caption + ": no window");
    struct Find {
      const std::string* caption;
      HWND found;
    } find{&caption, nullptr};
    EnumChildWindows(
        window_,
        [](HWND h, LPARAM p) -> BOOL CALLBACK {
          auto* f = reinterpret_cast<Find*>(p);
          char text[256] = {};
          GetWindowTextA(h, text, sizeof text);
          if (*f->caption != text) return TRUE;
          f->found = h;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&find));
    if (find.found == nullptr) return Say("click " + caption + ": no such control");
    SendMessageA(find.found, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
    SendMessageA(find.found, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
    Say("click " + caption + ": done");
  }

  void ScreenshotWait(DWORD ms) {
    Say("screenshot-wait: pumping " + std::to_string(ms) + " ms");
    PumpFor(ms);
  }

  Options options_;
  std::unique_ptr<OdbcConnection> db_;  // declared before the plug-in: outlives its window
  Plugin plugin_;
  ContestData record_;
  HWND window_ = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("vondrel-host %s\n", VDX_VERSION);
    return 0;
  }
  try {
    Options options;
    std::vector<Command> commands;
    ParseCommandLine(argc, argv, options, commands);
    Session session(options);
    std::unique_ptr<vdxtest::DialogWatcher> watcher;
    if (options.dismissDialogs) watcher = std::make_unique<vdxtest::DialogWatcher>();
    size_t dialogsShown = 0;
    for (const Command& c : commands) {
      session.Execute(c);
      if (watcher == nullptr) continue;
      const auto seen = watcher->Seen();
      for (; dialogsShown < seen.size(); ++dialogsShown) {
        std::string text = seen[dialogsShown].text;
        for (char& ch : text)
          if (ch == '\n' || ch == '\r') ch = ' ';
        Say("dialog: " + seen[dialogsShown].caption + ": " + text);
      }
    }
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vondrel-host: %s\n", e.what());
    return 1;
  }
}
