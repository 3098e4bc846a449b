// Registering one QSO against the size of the register, and the memory one registered QSO costs.
//
// One registration is what _AddQSO has the contest core do: score the QSO with counting, then
// rebuild the grid's texts and the score line. For a register of n QSOs (n = 1,000 and
// n = 100,000) a fresh contest is filled with n distinct QSOs, then n/10 further distinct QSOs
// are added in batches of ten, each batch timed; the register grows by a tenth at most while it
// is measured. The per-QSO times of all batches of all rounds give the median. The rounds of the
// two sizes are interleaved, so drifts of the machine touch both alike.
//
// Memory: every allocation of this binary goes through the counting operator new below. The
// bytes the heap hands out (malloc_usable_size) that are live after filling 100,000 QSOs, less
// those live before, divided by 100,000.
//
// For reference: the median of one scoring without counting (_GetScore's work) on the full
// register.
#include <malloc.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>
#include <string>

#include <benchmark/benchmark.h>

#include "bench_support.h"

// ---------------------------------------------------------------- counting allocator
namespace {
bool g_counting = false;
long long g_liveBytes = 0;
long long g_liveBlocks = 0;

void* Allocate(std::size_t n) {
  void* p = std::malloc(n == 0 ? 1 : n);
  if (p == nullptr) throw std::bad_alloc();
  if (g_counting) {
    g_liveBytes += static_cast<long long>(malloc_usable_size(p));
    ++g_liveBlocks;
  }
  return p;
}
void* AllocateAligned(std::size_t n, std::align_val_t a) {
  const std::size_t al = static_cast<std::size_t>(a);
  std::size_t rounded = (n + al - 1) / al * al;
  if (rounded == 0) rounded = al;
  void* p = std::aligned_alloc(al, rounded);
  if (p == nullptr) throw std::bad_alloc();
  if (g_counting) {
    g_liveBytes += static_cast<long long>(malloc_usable_size(p));
    ++g_liveBlocks;
  }
  return p;
}
void Free(void* p) noexcept {
  if (p == nullptr) return;
  if (g_counting) {
    g_liveBytes -= static_cast<long long>(malloc_usable_size(p));
    --g_liveBlocks;
  }
  std::free(p);
}
}  // namespace

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return Allocate(n);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return Allocate(n);
  } catch (...) {
    return nullptr;
  }
}
void* operator new(std::size_t n, std::align_val_t a) { return AllocateAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return AllocateAligned(n, a); }
void operator delete(void* p) noexcept { Free(p); }
void operator delete[](void* p) noexcept { Free(p); }
void operator delete(void* p, std::size_t) noexcept { Free(p); }
void operator delete[](void* p, std::size_t) noexcept { Free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Free(p); }
void operator delete(void* p, std::align_val_t) noexcept { Free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { Free(p); }

// ---------------------------------------------------------------- the measurement
namespace {
using namespace vdx;
using namespace vdx::bench;

constexpr int kBatch = 10;

struct Samples {
  std::vector<double> addNs;    // per QSO, one value per batch
  std::vector<double> scoreNs;  // per GetScore, one value per batch
};

// One registration: the QSO scored with counting, then the totals rebuilt.
int Register(TContest& contest, TotalsView& view, const FileQso& q) {
  const int points = contest.ScoreQso(FieldsOf(q), true);
  view.Rebuild(contest);
  return points;
}

void Fill(TContest& contest, TotalsView& view, const std::vector<FileQso>& log, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (Register(contest, view, log[i]) <= 0) Fail("QSO " + log[i].call + " was not registered");
}

void TimeBatches(TContest& contest, TotalsView& view, const std::vector<FileQso>& log, size_t from, size_t to, bool add,
                 std::vector<double>& out) {
  for (size_t i = from; i + kBatch <= to; i += kBatch) {
    std::int32_t sum = 0;
    const auto t0 = Clock::now();
    for (size_t j = i; j < i + kBatch; ++j)
      sum += add ? Register(contest, view, log[j]) : contest.ScoreQso(FieldsOf(log[j]), false);
    const auto t1 = Clock::now();
    benchmark::DoNotOptimize(sum);
    if (sum <= 0) Fail("a timed QSO was not scored");
    out.push_back(Nanoseconds(t0, t1) / kBatch);
  }
}

// One round: a fresh contest, n QSOs registered, then the timed part. When memory is asked for,
// the bytes allocated and still live across the filling are counted.
void Round(size_t n, std::uint64_t seed, Samples& s, bool scoreToo, double* bytesPerQso, double* blocksPerQso) {
  const size_t extra = n / 10;
  const size_t scored = scoreToo ? 1000 : 0;
  const std::vector<FileQso> log = MakeLog(n + scored + extra, seed);
  auto contest = std::make_unique<TContest>();
  TotalsView view;
  if (bytesPerQso != nullptr) {
    g_liveBytes = g_liveBlocks = 0;
    g_counting = true;
  }
  Fill(*contest, view, log, n);
  if (bytesPerQso != nullptr) {
    g_counting = false;
    *bytesPerQso = static_cast<double>(g_liveBytes) / static_cast<double>(n);
    *blocksPerQso = static_cast<double>(g_liveBlocks) / static_cast<double>(n);
  }
  if (contest->Register().Count() != static_cast<int>(n)) Fail("the register does not hold every QSO");
  if (scoreToo) TimeBatches(*contest, view, log, n, n + scored, false, s.scoreNs);
  TimeBatches(*contest, view, log, n + scored, n + scored + extra, true, s.addNs);
}

}  // namespace

int main() {
  double bytesPerQso = 0, blocksPerQso = 0;
  Samples small, large;
  constexpr size_t kSmall = 1000, kLarge = 100000;
  constexpr int kLargeRounds = 3, kSmallRoundsEach = 40;
  std::uint64_t seed = 1;
  // A warm-up round of each size, not measured.
  Samples discard;
  Round(kSmall, seed++, discard, false, nullptr, nullptr);
  Round(kLarge, seed++, discard, false, nullptr, nullptr);
  for (int r = 0; r < kLargeRounds; ++r) {
    Round(kLarge, seed++, large, true, r == 0 ? &bytesPerQso : nullptr, r == 0 ? &blocksPerQso : nullptr);
    for (int k = 0; k < kSmallRoundsEach; ++k) Round(kSmall, seed++, small, false, nullptr, nullptr);
  }
  const double x = Median(small.addNs), y = Median(large.addNs);
  std::printf("add_qso samples: n=1000 %zu batches of %d, n=100000 %zu batches of %d\n", small.addNs.size(), kBatch,
              large.addNs.size(), kBatch);
  std::printf("add_qso median: n=1000 %.0f ns, n=100000 %.0f ns, ratio Y/X = %.2f (goal <= 3)\n", x, y, y / x);
  std::printf("get_score median: n=100000 %.0f ns\n", Median(large.scoreNs));
  std::printf("memory: %.1f bytes per registered QSO (%.2f heap blocks per QSO)\n", bytesPerQso, blocksPerQso);
  return 0;
}
