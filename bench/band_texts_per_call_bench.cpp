// Few callsigns, each worked on thousands of distinct band texts: the cost per QSO against the
// size of the log.
//
// A host that writes frequencies as band texts, with a log of few stations worked again and again
// (a beacon watch, a test net), gives each callsign a band text per QSO: the register then holds
// thousands of entries per callsign, and the duplicate test must not walk them. Ten callsigns,
// each worked on n/10 distinct band texts ("15.000123": a frequency outside the contest bands,
// as the scorer writes one), for n = 30,000, 120,000 and 480,000 QSOs, interleaved:
//
//   contest    every QSO scored with counting by a fresh contest core, in the log's order (what
//              the scorer and the check do with a log): the register, a statistic and two
//              multiplier keys per band text;
//   register   the same QSOs into a fresh register alone (AddIfAbsent), then each tested again
//              (Contains, every one a duplicate).
//
// One unmeasured round of every size, then `runs` rounds (3 by default); medians of the time per
// QSO. Linear growth keeps the time per QSO of a size within a small factor of the smaller's (the
// goal: at most twice, for the contest); what remains of the factor is the caches, which hold the
// smaller sizes' tables whole, not the larger's.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench_support.h"

namespace {
using namespace vdx;
using namespace vdx::bench;

constexpr size_t kCalls = 10;
constexpr size_t kSizes[] = {30000, 120000, 480000};
constexpr int kDefaultRuns = 3;

struct Log {
  std::vector<std::string> calls, bands;  // per QSO
};

Log MakeShape(size_t n) {
  Log log;
  log.calls.reserve(n);
  log.bands.reserve(n);
  char band[32];
  for (size_t i = 0; i < n; ++i) {
    log.calls.push_back((i % kCalls < 5 ? "DL" : "K") + std::to_string(i % kCalls) + "ZZZ");
    std::snprintf(band, sizeof band, "15.%06zu", i / kCalls);
    log.bands.emplace_back(band);
  }
  return log;
}

struct PerQso {
  std::vector<double> contest, registerAdd, registerTest;  // ns per QSO, one value per round
};

void Round(const Log& log, PerQso& out) {
  const size_t n = log.calls.size();
  {
    auto contest = std::make_unique<TContest>();
    long long sum = 0;
    const auto t0 = Clock::now();
    for (size_t i = 0; i < n; ++i)
      sum += contest->ScoreQso(
          {log.calls[i], log.bands[i], "CW", "599 001", "DL", "EU", kStation.DxccPrefix, kStation.Continent}, true);
    const auto t1 = Clock::now();
    benchmark::DoNotOptimize(sum);
    if (contest->Register().Count() != static_cast<int>(n)) Fail("contest: a QSO was not registered");
    out.contest.push_back(Nanoseconds(t0, t1) / static_cast<double>(n));
  }
  auto reg = std::make_unique<TQsoRegister>();
  size_t added = 0, found = 0;
  const auto t0 = Clock::now();
  for (size_t i = 0; i < n; ++i) added += reg->AddIfAbsent(log.calls[i], log.bands[i], "CW") ? 1 : 0;
  const auto t1 = Clock::now();
  for (size_t i = 0; i < n; ++i) found += reg->Contains(log.calls[i], log.bands[i], "CW") ? 1 : 0;
  const auto t2 = Clock::now();
  if (added != n || found != n) Fail("register: a QSO was not registered or not found again");
  out.registerAdd.push_back(Nanoseconds(t0, t1) / static_cast<double>(n));
  out.registerTest.push_back(Nanoseconds(t1, t2) / static_cast<double>(n));
}

}  // namespace

// The one optional argument: how many timed rounds of each size (3 when absent).
int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultRuns;
  constexpr size_t kSizeCount = std::size(kSizes);
  std::vector<Log> logs;
  for (const size_t n : kSizes) logs.push_back(MakeShape(n));
  PerQso discard, per[kSizeCount];
  for (const Log& log : logs) Round(log, discard);
  for (int r = 0; r < runs; ++r)
    for (size_t s = 0; s < kSizeCount; ++s) Round(logs[s], per[s]);

  double contest[kSizeCount], add[kSizeCount], test[kSizeCount];
  for (size_t s = 0; s < kSizeCount; ++s) {
    contest[s] = Median(per[s].contest);
    add[s] = Median(per[s].registerAdd);
    test[s] = Median(per[s].registerTest);
    std::printf(
        "band texts per call %zu QSOs (%zu calls x %zu bands): contest %.0f ns, register add %.0f ns, "
        "duplicate test %.0f ns per QSO\n",
        kSizes[s], kCalls, kSizes[s] / kCalls, contest[s], add[s], test[s]);
  }
  for (size_t s = 1; s < kSizeCount; ++s)
    std::printf(
        "band texts per call growth %zu -> %zu QSOs (x %zu): time per QSO x %.2f contest (goal <= 2), "
        "x %.2f register add, x %.2f duplicate test\n",
        kSizes[s - 1], kSizes[s], kSizes[s] / kSizes[s - 1], contest[s] / contest[s - 1], add[s] / add[s - 1],
        test[s] / test[s - 1]);
  return 0;
}
