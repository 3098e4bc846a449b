// A host that ends its process with the statistics window and the oblast window still open:
// it never calls _Release, frees nothing and returns from main.
//   exit_with_window core LOG.DB HOST-PATH   the plug-in's code linked in, HOST-PATH standing in
//                                            for the host executable's path
//   exit_with_window library LOG.DB LIBRARY  the plug-in loaded as a shared library, never unloaded
// Exit status 0 when the window opened and scored; anything the sanitizers report at exit goes
// to stderr.
#include <dlfcn.h>
#include <sql.h>
#include <sqlext.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "base/files.h"
#include "plugin/exports.h"
#include "ui/window_refs.h"
#include "child_host_record.h"
#include "host/records.h"
#include "ui/main_form.h"

namespace {

// The host's connection, left open at exit as a host that simply ends may leave it.
SQLHDBC Connect(const std::string& path) {
  SQLHENV env = nullptr;
  SQLHDBC dbc = nullptr;
  SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
  SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
  std::string cs = "Driver={SQLite3};Database=" + path + ";NoCreat=1";
  const SQLRETURN r = SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(cs.data()), SQL_NTS, nullptr, 0,
                                       nullptr, SQL_DRIVER_NOPROMPT);
  return SQL_SUCCEEDED(r) ? dbc : nullptr;
}

int LinkedIn(SQLHDBC dbc, const char* hostPath) {
  vdx::SetHostExecutablePathForTesting(hostPath);
  const vdx::TContestData data = vdx::test::ChildHostRecord(dbc);
  if (::Run(0, &data) == 0 || vdx::fmMainForm == nullptr) return 3;
  vdx::fmMainForm->RzBitBtn2.Click();  // the oblast window, owned by the statistics window
  if (vdx::fmDomList == nullptr) return 4;
  if (::AddQSO(&data) != 1) return 5;
  return 0;
}

int Loaded(SQLHDBC dbc, const char* library) {
  void* lib = dlopen(library, RTLD_NOW | RTLD_LOCAL);
  if (lib == nullptr) return 6;
  using RunFn = std::uintptr_t (*)(std::int32_t, const vdx::TContestData*);
  using AddFn = std::int32_t (*)(const vdx::TContestData*);
  auto run = reinterpret_cast<RunFn>(dlsym(lib, "_Run"));
  auto add = reinterpret_cast<AddFn>(dlsym(lib, "_AddQSO"));
  if (run == nullptr || add == nullptr) return 7;
  const vdx::TContestData data = vdx::test::ChildHostRecord(dbc);
  if (run(0, &data) == 0) return 3;
  if (add(&data) != 1) return 5;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  SQLHDBC dbc = Connect(argv[2]);
  if (dbc == nullptr) return 8;
  if (std::strcmp(argv[1], "core") == 0) return LinkedIn(dbc, argv[3]);
  if (std::strcmp(argv[1], "library") == 0) return Loaded(dbc, argv[3]);
  return 2;
}
