// A soak of the plug-in's lifecycle through the DLL under Wine: many _Run/_AddQSO/_Release
// cycles in one host process, each opening the statistics window on a 300-row SQLite log (so
// every cycle re-scores it), registering three QSOs, releasing the window and pumping until it
// is gone. The figures are the host process's resident memory (its working set, which Wine
// takes from the process's own VmRSS) after the first cycle, every tenth of the run, and the last.
// With "reload", each cycle also loads the DLL before _Run and frees it after the release, as a
// host does that loads the plug-in for each use; the figure is then the heap bytes in use that
// each load and unload keeps, from the tenth cycle to the last.
//
//   soak_wine.exe PATH\VondrelDXContest.dll /unix/path/log.db [cycles [reload]]     (300 cycles when absent)
#include <windows.h>
#include <psapi.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <optional>
#include <string_view>
#include <vector>

#include "host/records.h"
#include "support/heap_usage.h"
#include "support/library.h"
#include "support/message_pump.h"
#include "logdb/odbc.h"

namespace {

#define VDX_REGISTER __attribute__((regparm(3)))
using ReleaseFn = void(VDX_REGISTER*)();
using AddQsoFn = std::int32_t(VDX_REGISTER*)(const vdx::TContestData*);
using RunFn = std::uintptr_t(VDX_REGISTER*)(std::int32_t, const vdx::TContestData*);
#undef VDX_REGISTER

void Put(vdx::ShortString& slot, std::string_view text) {
  slot.Length = static_cast<std::uint8_t>(text.size());
  std::memcpy(slot.Chars, text.data(), text.size());
}

long ResidentKiB() {
  PROCESS_MEMORY_COUNTERS m{};
  m.cb = sizeof m;
  if (!GetProcessMemoryInfo(GetCurrentProcess(), &m, sizeof m)) return -1;
  return static_cast<long>(m.WorkingSetSize / 1024);
}

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "soak failed: %s\n", what.c_str());
  std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) Fail("usage: soak_wine.exe DLL /unix/path/log.db [cycles [reload]]");
  const int cycles = argc > 3 ? std::max(1, std::atoi(argv[3])) : 300;
  const bool reload = argc > 4 && std::string_view(argv[4]) == "reload";
  if (reload && cycles < 20) Fail("reload takes 20 cycles or more");
  std::optional<vdx::support::Library> dll;
  RunFn run = nullptr;
  AddQsoFn add = nullptr;
  ReleaseFn release = nullptr;
  auto load = [&] {
    dll.emplace(argv[1]);
    run = dll->Function<RunFn>("_Run");
    add = dll->Function<AddQsoFn>("_AddQSO");
    release = dll->Function<ReleaseFn>("_Release");
    if (!dll->Loaded() || !run || !add || !release) Fail("cannot load " + std::string(argv[1]) + ": " + dll->Error());
  };
  load();
  std::vector<long> resident;
  long long heapAtTen = 0, heapAtLast = 0;
  try {
    vdx::odbc::Connection db(vdx::odbc::SqliteConnectionString(argv[2], true));
    db.Exec("DROP TABLE IF EXISTS \"Log\"");
    db.Exec(
        "CREATE TABLE \"Log\" (\"CallSign\" TEXT, \"DigiBand\" TEXT, \"QSOMode\" TEXT, \"QSOReportRecived\" TEXT, "
        "\"DXCCPrefix\" TEXT, \"MainPrefix\" TEXT, \"Continent\" TEXT, \"CQZone\" TEXT)");
    db.Exec(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < 300) "
        "INSERT INTO \"Log\" SELECT CASE i % 3 WHEN 0 THEN 'UT' ELSE 'DL' END || i || 'A', "
        "CASE i % 6 WHEN 0 THEN '1.8' WHEN 1 THEN '3.5' WHEN 2 THEN '7' WHEN 3 THEN '14' WHEN 4 THEN '21' "
        "ELSE '28' END, 'CW', CASE i % 3 WHEN 0 THEN '599 UR' || (10 + i % 25) ELSE '599 ' || i END, "
        "CASE i % 3 WHEN 0 THEN 'UR' ELSE 'DL' END, 'X1', 'EU', '16' FROM n");
    vdx::TContestData data;
    std::memset(&data, 0, sizeof data);
    data.Connection = db.Handle();
    Put(data.TableName, "Log");
    Put(data.OwnDxccPrefix, "UR");
    Put(data.OwnContinent, "EU");
    Put(data.CaptionPrefix, "UT0ZZ");
    const char* calls[][3] = {{"UR5ZZZ", "UR", "EU"}, {"DL9ZZZ", "DL", "EU"}, {"JA1ZZZ", "JA", "AS"}};
    for (int c = 1; c <= cycles; ++c) {
      if (reload && !dll) load();
      const HWND h = reinterpret_cast<HWND>(run(0, &data));
      if (h == nullptr) Fail("_Run gave no window in cycle " + std::to_string(c));
      for (const auto& q : calls) {
        Put(data.CallSign, q[0]);
        Put(data.Band, "14");
        Put(data.Mode, "CW");
        Put(data.DxccPrefix, q[1]);
        Put(data.Continent, q[2]);
        Put(data.ReportReceived, "599 UR05");
        if (add(&data) < 0) Fail("a new QSO was counted as a duplicate");
      }
      release();
      for (int i = 0; i < 200 && IsWindow(h); ++i) vdx::support::PumpMessages(5);
      if (IsWindow(h)) Fail("a released window stayed in cycle " + std::to_string(c));
      if (reload) {
        if (!dll->Unload()) Fail("FreeLibrary refused in cycle " + std::to_string(c));
        dll.reset();
        vdx::support::PumpMessages(5);
        if (c == 10) heapAtTen = vdx::support::HeapBytesInUse();
        if (c == cycles) heapAtLast = vdx::support::HeapBytesInUse();
      }
      if (c == 1 || c % (cycles / 10 > 0 ? cycles / 10 : 1) == 0) resident.push_back(ResidentKiB());
    }
  } catch (const std::exception& e) {
    Fail(e.what());
  }
  std::printf("soak wine: resident KiB after cycle 1, then every tenth:");
  for (long r : resident) std::printf(" %ld", r);
  std::printf("\nsoak wine %d cycles%s: resident %ld KiB after the first, %ld KiB after the last\n", cycles,
              reload ? " (the DLL loaded and freed in each)" : "", resident.front(), resident.back());
  if (reload)
    std::printf("soak wine: heap bytes in use kept per load and unload, cycles 10 to %d: %lld\n", cycles,
                (heapAtLast - heapAtTen) / (cycles - 10));
  return 0;
}
