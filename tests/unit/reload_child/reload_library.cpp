// A host that loads and unloads the plug-in's shared library several times, as a logger does that
// lets its user switch contests: each time it opens the statistics window, releases it, opens it
// again, counts a QSO and unloads the library with the window still open.
//   reload_library LOG.DB LIBRARY TIMES
// Exit status 0 when every cycle opened, scored and really unloaded the library; anything the
// sanitizers report (memory the library left behind when it went) goes to stderr.
#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "child_host_record.h"
#include "host/records.h"
#include "support/library.h"
#include "logdb/odbc.h"

namespace {

int Cycle(const std::string& library, const vdx::TContestData& data) {
  vdx::support::Library lib(library);
  if (!lib.Loaded()) return 3;
  using RunFn = std::uintptr_t (*)(std::int32_t, const vdx::TContestData*);
  using AddFn = std::int32_t (*)(const vdx::TContestData*);
  using ReleaseFn = void (*)();
  const auto run = reinterpret_cast<RunFn>(lib.Symbol("_Run"));
  const auto add = reinterpret_cast<AddFn>(lib.Symbol("_AddQSO"));
  const auto release = reinterpret_cast<ReleaseFn>(lib.Symbol("_Release"));
  if (run == nullptr || add == nullptr || release == nullptr) return 4;
  if (run(0, &data) == 0) return 5;
  release();
  if (run(0, &data) == 0) return 5;
  if (add(&data) != 1) return 6;
  if (!lib.Unload()) return 7;
  // Still mapped: nothing it left behind would be seen as lost.
  if (dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD) != nullptr) return 8;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  const int times = std::atoi(argv[3]);
  vdx::odbc::Connection log(vdx::odbc::SqliteConnectionString(argv[1], false));
  const vdx::TContestData data = vdx::test::ChildHostRecord(log.Handle());
  for (int i = 0; i < times; ++i)
    if (const int rc = Cycle(argv[2], data); rc != 0) return rc;
  return 0;
}
