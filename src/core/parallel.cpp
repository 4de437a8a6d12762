#include "core/parallel.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace mur::parallel {
namespace {

int32_t startingCount() {
  const char *v = std::getenv("MURLIB_THREADS");
  if (!v || !*v) return 0;
  const long n = std::strtol(v, nullptr, 10);
  return n < 0 ? 0 : n > 1024 ? 1024 : int32_t(n);
}

struct Pool {
  int32_t count = startingCount();
  std::unique_ptr<tbb::task_arena> arena;  // made on first use for the count in force

  int32_t threads() const { return count == 0 ? tbb::this_task_arena::max_concurrency() : count; }
  tbb::task_arena &get() {
    if (!arena) {
      const int automatic = tbb::task_arena::automatic;
      arena = std::make_unique<tbb::task_arena>(count == 0 ? automatic : count);
    }
    return *arena;
  }
};

Pool &pool() {
  static Pool p;
  return p;
}

}  // namespace

int32_t setThreadCount(int32_t count) {
  Pool &p = pool();
  const int32_t n = count < 0 ? 0 : count;
  if (n != p.count) {
    p.count = n;
    p.arena.reset();
  }
  return p.count;
}

int32_t threadCount() { return pool().count; }

namespace detail {

bool runsAlone(int64_t rows, int64_t pixelsPerRow) {
  return rows < 2 || rows * pixelsPerRow < kSmallWork || pool().count == 1;
}

#ifndef MURLIB_PLAIN_THREADS
void runBands(int64_t rows, BandFn fn, void *context) {
  Pool &p = pool();
  // A few bands a thread even out uneven rows; no band is thinner than one row.
  const int64_t bands = int64_t(p.threads()) * 4;
  const int64_t grain = rows / bands > 0 ? rows / bands : 1;
  p.get().execute([&] {
    tbb::parallel_for(
        tbb::blocked_range<int64_t>(0, rows, size_t(grain)),
        [&](const tbb::blocked_range<int64_t> &r) { fn(context, r.begin(), r.end()); }, tbb::simple_partitioner());
  });
}
#else
// The ThreadSanitizer build: oneTBB's hand-over of work happens inside the
// uninstrumented library, which the sanitizer cannot see, so there the
// bands run on plain threads started and joined here (the first failure is
// passed on, as oneTBB does).
void runBands(int64_t rows, BandFn fn, void *context) {
  const int64_t n = std::min<int64_t>(pool().threads(), rows);
  std::vector<std::thread> threads;
  std::exception_ptr failure;
  std::mutex guard;
  for (int64_t t = 0; t < n; ++t)
    threads.emplace_back([&, t] {
      try {
        fn(context, rows * t / n, rows * (t + 1) / n);
      } catch (...) {
        std::lock_guard<std::mutex> lock(guard);
        if (!failure) failure = std::current_exception();
      }
    });
  for (auto &th : threads) th.join();
  if (failure) std::rethrow_exception(failure);
}
#endif

}  // namespace detail

}  // namespace mur::parallel
