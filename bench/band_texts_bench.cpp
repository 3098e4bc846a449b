// A re-score of 100,000 rows whose band texts are all different against the same rows on one
// band.
//
// Hosts may write a frequency into "DigiBand" ("14.012345") rather than a band: every row then
// has a band text of its own, and with it a statistic and two multiplier keys of its own. One
// SQLite file, reached through the SQLite ODBC driver, holds two tables of the same 100,000
// QSOs (every callsign once, so both register every row): "OneBand" with the band "14" on every
// row, "ManyBands" with 100,000 distinct band texts. One statistics window re-scores them in turn
// (RecalcStatisticExecute, the Recalc button's work); the table is chosen by the record the host
// passes with its calls. After one unmeasured run of each, every run is timed, and the medians
// are compared.
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench_support.h"

namespace {
using namespace vdx;
using namespace vdx::bench;

constexpr size_t kRows = 100000;
constexpr int kDefaultRuns = 5;

std::string LogPath() {
  return std::string(VDX_BENCH_DATA_DIR) + "/band-texts-log-" + std::to_string(kRows) + "-v1.db";
}

// kRows QSOs of the usual mix, each callsign once.
std::vector<FileQso> DistinctCalls() {
  std::vector<FileQso> out;
  std::set<std::string> seen;
  for (FileQso& q : MakeLog(kRows * 2, 20240602)) {
    if (!seen.insert(q.call).second) continue;
    out.push_back(std::move(q));
    if (out.size() == kRows) break;
  }
  if (out.size() != kRows) Fail("the mix gave too few callsigns");
  return out;
}

void MakeLogFile(const std::string& path) {
  const std::string tmp = path + ".part";
  std::filesystem::remove(tmp);
  {
    OdbcLog db(tmp);
    std::vector<FileQso> rows = DistinctCalls();
    db.Exec(OdbcLog::Schema("ManyBands"));
    char band[32];
    for (size_t i = 0; i < rows.size(); ++i) {
      // The band's MHz, then a distinct fraction: a frequency as a host may write it.
      std::snprintf(band, sizeof band, "%s.%06zu", rows[i].band.c_str(), i);
      rows[i].band = band;
    }
    db.Insert("ManyBands", rows);
    db.Exec(OdbcLog::Schema("OneBand"));
    for (FileQso& q : rows) q.band = "14";
    db.Insert("OneBand", rows);
  }
  std::filesystem::rename(tmp, path);
}

struct Side {
  const char* table;
  size_t statistics;  // statistics a run must leave
  std::vector<double> ms;
};

// One re-score of the side's table; answers its milliseconds.
double TimedRescore(StatisticsWindow& window, const Side& side) {
  const auto t0 = Clock::now();
  window.Rescore(side.table);
  const auto t1 = Clock::now();
  const TContest& contest = window.Contest();
  if (contest.Register().Count() != static_cast<int>(kRows)) Fail(std::string(side.table) + ": rows not registered");
  if (contest.Statistics().Count() != static_cast<int>(side.statistics)) Fail(std::string(side.table) + ": statistics");
  return Nanoseconds(t0, t1) / 1e6;
}

}  // namespace

// The one optional argument: how many timed runs of each side (5 when absent).
int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultRuns;
  const std::string path = LogPath();
  EnsureLogFile(path, MakeLogFile);
  Side one{"OneBand", 1, {}}, many{"ManyBands", kRows, {}};
  try {
    OdbcLog db(path);
    StatisticsWindow window(db.Handle(), one.table, std::string(VDX_BENCH_DATA_DIR) + "/band-texts-host");
    TimedRescore(window, one);  // unmeasured
    TimedRescore(window, many);
    for (int r = 0; r < runs; ++r) {
      one.ms.push_back(TimedRescore(window, one));
      many.ms.push_back(TimedRescore(window, many));
    }
    benchmark::DoNotOptimize(window.ScoreLine());
  } catch (const std::exception& e) {
    Fail(e.what());
  }

  std::printf("band texts runs:");
  for (int r = 0; r < runs; ++r)
    std::printf(" %.0f/%.0f", one.ms[static_cast<size_t>(r)], many.ms[static_cast<size_t>(r)]);
  std::printf(" ms (one band/distinct bands)\n");
  const double x = Median(one.ms), y = Median(many.ms);
  std::printf("band texts %zu rows: one band %.0f ms, %zu distinct bands %.0f ms, ratio %.2f (goal <= 2)\n", kRows, x,
              kRows, y, y / x);
  return 0;
}
