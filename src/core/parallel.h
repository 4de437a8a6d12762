// The parallel layer: one operation spread over row bands of an image on
// every core, with the same bytes for any number of threads. Bands are
// independent rows of the result, so how the rows are split never shows;
// reductions combine their bands in row order.
//
// Work under kSmallWork pixels stays on the caller's thread, as does
// everything when one thread is set. Built on oneTBB, whose pool Debian's
// OpenCV shares, so the engine and OpenCV never oversubscribe the machine.
// Every large per-pixel operation uses it: the view, the merges, the
// whole-document transfers and clears, the mask constructions, and the
// filters, effects, files and geometry that come.
#pragma once

#include <cstdint>
#include <utility>

namespace mur::parallel {

constexpr int64_t kSmallWork = 65536;

// 0: one thread per core; 1: the caller's thread only; n: at most n.
// Returns the count in force (0 stays 0). The starting value comes from the
// environment variable MURLIB_THREADS.
int32_t setThreadCount(int32_t count);
int32_t threadCount();

namespace detail {
using BandFn = void (*)(void *context, int64_t first, int64_t last);
void runBands(int64_t rows, BandFn fn, void *context);
bool runsAlone(int64_t rows, int64_t pixelsPerRow);
}  // namespace detail

// body(first, last) for bands of rows covering [0, rows). A failure thrown
// in a band reaches the caller after the other bands have finished.
template <class F>
void forRows(int64_t rows, int64_t pixelsPerRow, F &&body) {
  if (rows <= 0) return;
  if (detail::runsAlone(rows, pixelsPerRow)) {
    body(int64_t(0), rows);
    return;
  }
  using Body = std::remove_reference_t<F>;
  detail::runBands(
      rows, [](void *context, int64_t first, int64_t last) { (*static_cast<Body *>(context))(first, last); },
      const_cast<void *>(static_cast<const void *>(&body)));
}

// As forRows, for work that writes host rows stride bytes apart: rows that
// overlap (a stride smaller than a row, zero, or negative and small) must be
// written in order, so they stay on one thread.
template <class F>
void forHostRows(int64_t rows, int64_t pixelsPerRow, int64_t rowBytes, int64_t stride, F &&body) {
  if (stride < rowBytes && -stride < rowBytes) {
    if (rows > 0) body(int64_t(0), rows);
    return;
  }
  forRows(rows, pixelsPerRow, std::forward<F>(body));
}

// A reduction over rows: map(first, last) gives a band's result, and the
// results are combined in row order. The bands are fixed by the row count
// alone (at most kReduceBands), so even a combination that is not
// associative (a float sum) gives the same answer for any thread count.
constexpr int kReduceBands = 64;

template <class T, class Map, class Combine>
T reduceRows(int64_t rows, int64_t pixelsPerRow, T init, Map &&map, Combine &&combine) {
  if (rows <= 0) return init;
  const int64_t bands = rows < kReduceBands ? rows : kReduceBands;
  T partial[kReduceBands];
  forRows(bands, rows * pixelsPerRow / bands, [&](int64_t first, int64_t last) {
    for (int64_t b = first; b < last; ++b) partial[b] = map(rows * b / bands, rows * (b + 1) / bands);
  });
  T result = init;
  for (int64_t b = 0; b < bands; ++b) result = combine(result, partial[b]);
  return result;
}

}  // namespace mur::parallel
