// A full re-score of a 100,000-row log against a bare read of the same rows.
//
// The log is a SQLite file reached through the SQLite ODBC driver, made once and kept in the
// build folder. Both sides run the statement the plug-in runs, SELECT * FROM "Log" ORDER BY
// "CallSign", over one connection:
//   fetch    the statement read with plain ODBC calls the way the log query reads it: every
//            column bound as SQL_C_CHAR into a 256-byte cell, SQLFetch row by row, every cell's
//            length looked at;
//   rescore  the statistics window's re-score (the Recalc button's work) over the log query: the
//            same read, every row into the module copy, scored and registered, the totals shown.
// The two alternate; after one unmeasured run of each, every run is timed, and the medians
// are compared.
#include <sql.h>
#include <sqlext.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench_support.h"

namespace {
using namespace vdx;
using namespace vdx::bench;

constexpr size_t kRows = 100000;
constexpr size_t kDuplicates = 2000;  // rows that repeat an earlier (callsign, band, mode)
constexpr int kDefaultRuns = 7;
const char* const kStatement = "SELECT * FROM \"Log\" ORDER BY \"CallSign\"";

std::string LogPath() { return std::string(VDX_BENCH_DATA_DIR) + "/recalc-log-" + std::to_string(kRows) + "-v1.db"; }

// Writes the log file: kRows - kDuplicates distinct QSOs and kDuplicates repeats of earlier
// ones, in the shuffled order of the mix; a twentieth of the continents in lower case.
void MakeLogFile(const std::string& path) {
  const std::string tmp = path + ".part";
  std::filesystem::remove(tmp);
  {
    OdbcLog db(tmp);
    db.Exec(OdbcLog::Schema());
    std::vector<FileQso> rows = MakeLog(kRows - kDuplicates, 20240601);
    std::mt19937_64 rng(7);
    for (size_t i = 0; i < kDuplicates; ++i) {
      const size_t at = 1 + static_cast<size_t>(rng() % (rows.size() - 1));
      const FileQso copy = rows[static_cast<size_t>(rng() % at)];
      rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(at), copy);
    }
    for (FileQso& q : rows)
      if (rng() % 20 == 0)
        for (char& c : q.continent) c = static_cast<char>(c - 'A' + 'a');

    db.Insert("Log", rows);
  }
  std::filesystem::rename(tmp, path);
}

}  // namespace

// The one optional argument: how many timed runs of each (7 when absent; 1 under a profiler).
int main(int argc, char** argv) {
  const int kRuns = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultRuns;
  const std::string path = LogPath();
  EnsureLogFile(path, MakeLogFile);

  std::vector<double> fetchMs, rescoreMs;
  int registered = 0;
  try {
    OdbcLog db(path);
    StatisticsWindow window(db.Handle(), "Log", std::string(VDX_BENCH_DATA_DIR) + "/recalc-host");  // unmeasured
    if (window.Statement() != kStatement) Fail("the log query runs " + window.Statement() + ", not " + kStatement);
    long long checksum = 0;
    if (BareFetch(db.Handle(), kStatement, checksum) != kRows) Fail("the log does not hold every row");  // unmeasured
    for (int r = 0; r < kRuns; ++r) {
      auto t0 = Clock::now();
      const size_t rows = BareFetch(db.Handle(), kStatement, checksum);
      auto t1 = Clock::now();
      if (rows != kRows) Fail("the fetch missed rows");
      fetchMs.push_back(Nanoseconds(t0, t1) / 1e6);

      t0 = Clock::now();
      window.Rescore("Log");
      t1 = Clock::now();
      registered = window.Contest().Register().Count();
      rescoreMs.push_back(Nanoseconds(t0, t1) / 1e6);
    }
    benchmark::DoNotOptimize(checksum);
    benchmark::DoNotOptimize(window.ScoreLine());
    if (registered != static_cast<int>(kRows - kDuplicates)) Fail("the re-score registered the wrong QSOs");
  } catch (const std::exception& e) {
    Fail(e.what());
  }

  std::printf("recalc runs:");
  for (int r = 0; r < kRuns; ++r)
    std::printf(" %.0f/%.0f", fetchMs[static_cast<size_t>(r)], rescoreMs[static_cast<size_t>(r)]);
  std::printf(" ms (fetch/rescore), %d QSOs registered of %zu rows\n", registered, kRows);
  const double x = Median(fetchMs), y = Median(rescoreMs);
  std::printf("recalc %zu rows: fetch %.0f ms, rescore %.0f ms, ratio %.2f (goal <= 1.5)\n", kRows, x, y, y / x);
  return 0;
}
