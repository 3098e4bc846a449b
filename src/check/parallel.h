#pragma once
// Work spread over the machine's cores, for steps whose items are independent (reading a log,
// scoring one, writing its report): each worker takes the next item by an atomic counter, so a
// few large logs do not hold up the rest. The first exception of any item is raised again in the
// caller once every worker has stopped. A thread that cannot be started (a process limit, too
// little address space for its stack) is no reason to fail the work: the threads that did start,
// and the caller, do all of it.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace vdx::check {

// How many workers ParallelFor uses for n items: the cores, at most kMaxWorkers, at most n.
inline unsigned WorkerCount(std::size_t n) {
  constexpr unsigned kMaxWorkers = 8;
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  return static_cast<unsigned>(std::max<std::size_t>(1, std::min<std::size_t>({n, cores, kMaxWorkers})));
}

// Calls f(worker, item) for every item in [0, n), worker in [0, WorkerCount(n)); with fewer
// threads at hand, some workers' numbers are never used.
template <typename F>
void ParallelFor(std::size_t n, F&& f) {
  const unsigned workers = WorkerCount(n);
  std::atomic<std::size_t> next{0};
  std::exception_ptr failure;
  std::mutex failureLock;
  auto run = [&](unsigned worker) {
    for (std::size_t i = next++; i < n; i = next++) {
      try {
        f(worker, i);
      } catch (...) {
        const std::lock_guard<std::mutex> lock(failureLock);
        if (!failure) failure = std::current_exception();
        next = n;
      }
    }
  };
  if (workers == 1) {
    run(0);
  } else {
    std::vector<std::thread> threads;
    for (unsigned w = 1; w < workers; ++w) {
      try {
        threads.emplace_back(run, w);
      } catch (...) {  // std::system_error, or no memory for the thread's state: fewer workers
        break;
      }
    }
    run(0);
    for (std::thread& t : threads) t.join();
  }
  if (failure) std::rethrow_exception(failure);
}

}  // namespace vdx::check
