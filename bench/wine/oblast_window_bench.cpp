// Re-score of a large log with the oblast window open against the same re-score with it closed,
// on real windows. The oblast window follows the band of every counted row; its repaints must
// not make the re-score slow.
//
//   oblast_window_bench.exe /unix/path/log.db [rows]
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "host/module_copy.h"
#include "widgets/application.h"
#include "base/files.h"
#include "logdb/odbc.h"
#include "plugin/exports.h"
#include "ui/dom_list_form.h"
#include "ui/main_form.h"
#include "ui/window_refs.h"

namespace {

void FillLog(vdx::odbc::Connection& db, int rows) {
  db.Exec("DROP TABLE IF EXISTS \"Log\"");
  db.Exec(
      "CREATE TABLE \"Log\"(\"CallSign\" TEXT, \"DigiBand\" TEXT, \"QSOMode\" TEXT, \"QSOReportRecived\" TEXT, "
      "\"DXCCPrefix\" TEXT, \"MainPrefix\" TEXT, \"Continent\" TEXT, \"CQZone\" TEXT)");
  // One recursive statement writes the whole log: no per-row round trips through the driver.
  db.Exec("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < " + std::to_string(rows) +
          ") INSERT INTO \"Log\" SELECT "
          "CASE i % 5 WHEN 0 THEN 'UT' ELSE 'DL' END || (i % 10) || char(65 + (i / 10) % 26, 65 + (i / 260) % 26, "
          "65 + (i / 6760) % 26), "
          "CASE i % 6 WHEN 0 THEN '1.8' WHEN 1 THEN '3.5' WHEN 2 THEN '7' WHEN 3 THEN '14' WHEN 4 THEN '21' ELSE "
          "'28' END, CASE i % 2 WHEN 0 THEN 'CW' ELSE 'SSB' END, "
          "CASE i % 5 WHEN 0 THEN '599 UR' || printf('%02d', 1 + i % 25) ELSE '599 ' || (i % 1000) END, "
          "CASE i % 5 WHEN 0 THEN 'UR' ELSE 'DL' END, 'X1', 'EU', '16' FROM n");
}

double RescoreSeconds() {
  const auto t0 = std::chrono::steady_clock::now();
  vdx::fmMainForm->RecalcStatisticExecute(*vdx::fmMainForm);
  // What the operator waits for includes the repaints the run left behind.
  vdx::Application.ProcessMessages();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: oblast_window_bench /unix/path/log.db [rows]\n");
    return 1;
  }
  const std::string path = argv[1];
  const int rows = argc > 2 ? std::atoi(argv[2]) : 100000;

  std::unique_ptr<vdx::odbc::Connection> db;
  try {
    db = std::make_unique<vdx::odbc::Connection>(vdx::odbc::SqliteConnectionString(path, true));
    FillLog(*db, rows);
  } catch (const vdx::EDatabaseError& e) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), e.what());
    return 1;
  }

  // The list file gives the oblast window its 25 codes.
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  const std::string folder = std::string(temp) + "vdx-oblast-bench\\";
  CreateDirectoryA(folder.c_str(), nullptr);
  CreateDirectoryA((folder + "Plugins").c_str(), nullptr);
  std::string list;
  for (int i = 1; i <= 25; ++i)
    list += "P" + std::to_string(i) + "=UR" + (i < 10 ? "0" : "") + std::to_string(i) + " x\r\n";
  HANDLE f =
      CreateFileA((folder + "Plugins\\Vondrel.DOM").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  WriteFile(f, list.data(), static_cast<DWORD>(list.size()), &written, nullptr);
  CloseHandle(f);
  vdx::SetHostExecutablePathForTesting(folder + "bench.exe");

  vdx::TContestData data{};
  data.Connection = db->Handle();
  data.TableName.Set("Log");
  data.OwnDxccPrefix.Set("UR");
  data.OwnContinent.Set("EU");
  if (::Run(0, &data) == 0 || vdx::fmMainForm == nullptr) {
    std::fprintf(stderr, "no window\n");
    return 1;
  }
  // One warm-up run, then closed and open in turn, so that drift of the machine hits both alike.
  RescoreSeconds();
  std::vector<double> closedRuns, openRuns;
  for (int i = 0; i < 5; ++i) {
    closedRuns.push_back(RescoreSeconds());
    vdx::fmMainForm->RzBitBtn2.Click();
    vdx::Application.ProcessMessages();
    openRuns.push_back(RescoreSeconds());
    if (i < 4 && vdx::fmDomList != nullptr) {
      vdx::fmDomList->Close();
      vdx::Application.ProcessMessages();
    }
  }
  const double closed = Median(closedRuns), open = Median(openRuns);
  std::printf("rescore %d rows under Wine: oblast window closed %.1f ms, open %.1f ms, ratio %.2f (goal <= 2)\n", rows,
              closed * 1000, open * 1000, open / closed);
  std::printf("registered QSOs %d, band selected %s\n", vdx::fmMainForm->FQsoList().Count(),
              vdx::fmDomList != nullptr ? vdx::fmDomList->CurrentBand().c_str() : "-");
  Release();
  vdx::Application.ProcessMessages();
  return 0;
}
