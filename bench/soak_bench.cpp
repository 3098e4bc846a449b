// A soak of the plug-in's lifecycle: many _Run/_AddQSO/_Release cycles in one process, each
// opening the statistics window on a 300-row SQLite log (so every cycle re-scores it), opening
// the oblast window, registering three QSOs and releasing both windows. The figures are the
// process's resident memory after the first and after the last cycle; built with the sanitizers
// (build/native), LeakSanitizer checks at exit that nothing stayed allocated.
//
//   soak_bench [cycles]     (1,000 when absent)
#include <sql.h>
#include <sqlext.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "host/records.h"
#include "widgets/application.h"
#include "base/files.h"
#include "plugin/exports.h"
#include "ui/main_form.h"
#include "ui/window_refs.h"

namespace {
using namespace vdx;
using namespace vdx::bench;

long ResidentKiB() {
  std::ifstream in("/proc/self/statm");
  long size = 0, resident = 0;
  in >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

constexpr const char* kRows =
    "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < 300) "
    "INSERT INTO \"Log\" (\"CallSign\", \"DigiBand\", \"QSOMode\", \"QSOReportRecived\", \"DXCCPrefix\", "
    "\"MainPrefix\", \"Continent\", \"CQZone\") SELECT CASE i % 3 WHEN 0 THEN 'UT' ELSE 'DL' END || i || 'A', "
    "CASE i % 6 WHEN 0 THEN '1.8' WHEN 1 THEN '3.5' WHEN 2 THEN '7' WHEN 3 THEN '14' WHEN 4 THEN '21' ELSE '28' END, "
    "'CW', CASE i % 3 WHEN 0 THEN '599 UR' || (10 + i % 25) ELSE '599 ' || i END, "
    "CASE i % 3 WHEN 0 THEN 'UR' ELSE 'DL' END, 'X1', 'EU', '16' FROM n";

}  // namespace

int main(int argc, char** argv) {
  const int cycles = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
  const std::string folder = std::string(VDX_BENCH_DATA_DIR) + "/soak";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  SetHostExecutablePathForTesting(folder + "/host.exe");
  Application.PrintErrors = false;
  std::vector<long> resident;
  {
    OdbcLog db(folder + "/log.db");
    db.Exec(OdbcLog::Schema());
    db.Exec(kRows);
    TContestData data{};
    data.Connection = db.Handle();
    data.TableName.Set("Log");
    data.OwnDxccPrefix.Set("UR");
    data.OwnContinent.Set("EU");
    const char* calls[] = {"UR5ZZZ", "DL9ZZZ", "JA1ZZZ"};
    for (int c = 1; c <= cycles; ++c) {
      if (::Run(0, &data) == 0 || fmMainForm == nullptr) Fail("_Run gave no window in cycle " + std::to_string(c));
      fmMainForm->RzBitBtn2.Click();
      for (const char* call : calls) {
        data.CallSign.Set(call);
        data.Band.Set("14");
        data.Mode.Set("CW");
        data.DxccPrefix.Set(call[0] == 'U' ? "UR" : call[0] == 'D' ? "DL" : "JA");
        data.Continent.Set(call[0] == 'J' ? "AS" : "EU");
        data.ReportReceived.Set("599 UR05");
        if (::AddQSO(&data) < 0) Fail("a new QSO was counted as a duplicate");
      }
      if (fmMainForm->FQsoList().Count() != 303) Fail("the window holds the wrong QSOs");
      ::Release();
      Application.ProcessMessages();
      if (fmMainForm != nullptr || fmDomList != nullptr) Fail("a released window stayed");
      if (!Application.ShownErrors().empty()) Fail("an error was shown: " + Application.ShownErrors().front());
      if (c == 1 || c % (cycles / 10 > 0 ? cycles / 10 : 1) == 0) resident.push_back(ResidentKiB());
    }
  }
  std::printf("soak native: resident KiB after cycle 1, then every tenth:");
  for (long r : resident) std::printf(" %ld", r);
  std::printf("\nsoak native %d cycles: resident %ld KiB after the first, %ld KiB after the last%s\n", cycles,
              resident.front(), resident.back(),
#if defined(__SANITIZE_ADDRESS__)
              " (AddressSanitizer and LeakSanitizer: leaks are reported at exit)"
#else
              " (no sanitizers in this build)"
#endif
  );
  std::filesystem::remove_all(folder);
  return 0;
}
