#pragma once
// Opening the oblast window on a long list file: the time from the "UR Oblast" click until the
// window is shown, for list files of 10,000 and 100,000 lines. The work is proportional to the
// lines when the second time is about ten times the first.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/module_copy.h"
#include "widgets/application.h"
#include "base/files.h"
#include "plugin/exports.h"
#include "support/log_table.h"
#include "logdb/odbc.h"
#include "ui/dom_list_form.h"
#include "ui/main_form.h"
#include "ui/window_refs.h"

namespace vdx::bench {

// A list file of n lines in the Plugins folder under `folder`: codes in no order, some repeated.
inline void WriteOblastList(const std::filesystem::path& folder, int n) {
  std::filesystem::create_directories(folder / "Plugins");
  std::ofstream out(folder / "Plugins" / "Vondrel.DOM", std::ios::binary | std::ios::trunc);
  for (int i = 0; i < n; ++i) {
    const unsigned k = static_cast<unsigned>(i) * 2654435761u % 100000u;
    out << "P" << i << "=R" << k << " name " << i << "\r\n";
  }
}

// Seconds to open the oblast window of a statistics window made over a list of n lines (the
// median of `runs`), and the items it lists.
inline double OblastOpenSeconds(const std::filesystem::path& folder, SQLHDBC db, int n, int runs, int& items) {
  WriteOblastList(folder, n);
  SetHostExecutablePathForTesting((folder / "bench.exe").string());
  TContestData data{};
  data.Connection = db;
  data.TableName.Set("Log");
  data.OwnDxccPrefix.Set("UR");
  data.OwnContinent.Set("EU");
  if (::Run(0, &data) == 0 || fmMainForm == nullptr) {
    std::fprintf(stderr, "no statistics window\n");
    std::exit(1);
  }
  std::vector<double> times;
  for (int r = 0; r < runs; ++r) {
    const auto t0 = std::chrono::steady_clock::now();
    fmMainForm->RzBitBtn2.Click();
    Application.ProcessMessages();
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    if (fmDomList == nullptr) {
      std::fprintf(stderr, "no oblast window\n");
      std::exit(1);
    }
    items = fmDomList->LV1.ItemCount();
    fmDomList->Close();
    Application.ProcessMessages();
  }
  ::Release();
  Application.ProcessMessages();
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// Both sizes, the ratio, one summary line; 0 when the open is linear within a factor of two.
inline int RunOblastOpen(const char* where, const std::filesystem::path& folder, const std::string& dbPath, int runs) {
  try {
    odbc::Connection db(odbc::SqliteConnectionString(dbPath, true));
    db.Exec("DROP TABLE IF EXISTS \"Log\"");
    db.Exec(support::CreateLogTableSql());
    int small = 0, large = 0;
    const double t10 = OblastOpenSeconds(folder, db.Handle(), 10000, runs, small);
    const double t100 = OblastOpenSeconds(folder, db.Handle(), 100000, runs, large);
    const double ratio = t100 / t10;
    std::printf(
        "oblast window open %s: 10,000 lines %.1f ms (%d items), 100,000 lines %.1f ms (%d items), "
        "ratio %.1f (goal <= 20, linear = 10)\n",
        where, t10 * 1000, small, t100 * 1000, large, ratio);
    return ratio <= 20 ? 0 : 2;
  } catch (const EDatabaseError& e) {
    std::fprintf(stderr, "%s: %s\n", dbPath.c_str(), e.what());
    return 1;
  }
}

}  // namespace vdx::bench
