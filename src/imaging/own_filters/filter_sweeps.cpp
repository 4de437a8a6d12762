// The four recursive filters. Each runs eight sweeps inside the destination;
// a step compares the current pixel with the next one along the sweep and
// may rewrite the next, which the following step then reads as its current.
#include <cstdlib>

#include "imaging/own_filters/filter_image.h"
#include "imaging/own_filters/filters.h"

namespace mur::own_filters {
namespace {

// Rows y = y0, y0 + dy, ... before y1; within a row x = x0, x0 + dx, ...
// before x1. A horizontal sweep pairs (x, y) with (x + dx, y), a vertical
// one with (x, y + dy).
struct Sweep {
  int64_t x0, x1, dx, y0, y1, dy;
  bool vertical;
  int64_t rows() const { return dy > 0 ? y1 - y0 : y0 - y1; }
  int64_t columns() const { return dx > 0 ? x1 - x0 : x0 - x1; }
};

struct Step {
  int64_t x, y;    // current
  int64_t nx, ny;  // next, the one a step may rewrite
  int64_t gx, gy;  // diagonal: one further in both directions of the sweep
};

Step stepAt(const Sweep &s, int64_t x, int64_t y) {
  if (s.vertical) return {x, y, x, y + s.dy, x + s.dx, y + s.dy};
  return {x, y, x + s.dx, y, x + s.dx, y + s.dy};
}

// The rows i in [first, last) of the sweep, columns j in [c0, c1).
template <class Fn>
void visit(const Sweep &s, int64_t first, int64_t last, int64_t c0, int64_t c1, Fn &fn) {
  for (int64_t i = first; i < last; ++i)
    for (int64_t j = c0; j < c1; ++j) fn(stepAt(s, s.x0 + j * s.dx, s.y0 + i * s.dy));
}

// Runs the eight sweeps in their fixed order. When a step reads and writes
// only along its own line (local), a horizontal sweep's rows and a vertical
// sweep's columns are independent chains and go to any thread; each chain
// keeps its order, so the bytes do not depend on the split.
template <class Fn>
void runSweeps(FilterContext &f, bool local, Fn &&fn) {
  const int64_t W = int64_t(f.width) - 1, H = int64_t(f.height) - 1;
  const int64_t sets[4][6] = {{0, W, 1, 0, H, 1}, {W, 0, -1, H, 0, -1}, {W, 0, -1, 0, H, 1}, {0, W, 1, H, 0, -1}};
  for (int vertical = 0; vertical < 2; ++vertical)
    for (const auto &p : sets) {
      const Sweep s{p[0], p[1], p[2], p[3], p[4], p[5], vertical == 1};
      const int64_t rows = s.rows(), columns = s.columns();
      if (rows <= 0 || columns <= 0) continue;
      if (!local) {
        visit(s, 0, rows, 0, columns, fn);
      } else if (!s.vertical) {
        parallel::forRows(rows, columns, [&](int64_t a, int64_t b) { visit(s, a, b, 0, columns, fn); });
      } else {
        parallel::forRows(columns, rows, [&](int64_t a, int64_t b) { visit(s, 0, rows, a, b, fn); });
      }
    }
}

// Blends every channel of the next pixel towards the current one:
// trunc(keep x next + (1 - keep) x current).
[[gnu::always_inline]] inline void blendNext(FilterImage &img, const Step &s, const Pixel &cur, const Pixel &next,
                                             double keep) {
  int64_t v[4];
  for (int i = 0; i < 4; ++i) v[i] = truncToInt(keep * next.c[i] + (1.0 - keep) * cur.c[i]);
  img.put(s.nx, s.ny, v);
}

}  // namespace

// Softens steps of an edge: a step whose grey falls (or rises) by more than
// the threshold, and whose diagonal continues the edge, blends towards the
// current pixel. Reads the diagonal of the next line, so it runs in order.
void antiAlias(FilterContext &f) {
  f.inPlace = 1;
  FilterImage img(f);
  const double fall = 255.0 * (1.0 - f.level3), rise = 255.0 * (1.0 - f.level4);
  runSweeps(f, false, [&](const Step &s) {
    const Pixel cur = img.at(s.x, s.y), next = img.at(s.nx, s.ny);
    const int32_t g0 = cur.grey(), g1 = next.grey(), g2 = img.grey(s.gx, s.gy);
    double t;
    if (g0 - g1 > fall) {
      if (!(g2 >= g0)) return;
      t = f.level1;
    } else if (g1 - g0 > rise) {
      if (!(g2 <= g0)) return;
      t = f.level2;
    } else {
      return;
    }
    int64_t v[4];
    for (int i = 0; i < 4; ++i) v[i] = truncToInt((1.0 - t) * cur.c[i] + t * next.c[i]);
    img.put(s.nx, s.ny, v);
  });
}

// Spreads the darker (level1) or the lighter (level2) of each pair.
void valueBlur(FilterContext &f) {
  f.inPlace = 1;
  FilterImage img(f);
  runSweeps(f, true, [&](const Step &s) {
    const Pixel cur = img.at(s.x, s.y), next = img.at(s.nx, s.ny);
    const int32_t gc = cur.grey(), gn = next.grey();
    if (gc == gn) return;
    const double F = gc > gn ? f.level1 : f.level2;
    if (F > 0) blendNext(img, s, cur, next, F);
  });
}

// Pairs closer in grey than the threshold blend by 1 - level1 / 2.
void noiseReduction(FilterContext &f) {
  f.inPlace = 1;
  FilterImage img(f);
  const double w = 1.0 - f.level1 * 0.5, threshold = 255.0 * f.level2;
  runSweeps(f, true, [&](const Step &s) {
    const Pixel cur = img.at(s.x, s.y), next = img.at(s.nx, s.ny);
    if (std::abs(cur.grey() - next.grey()) < threshold) blendNext(img, s, cur, next, w);
  });
}

// As "Noise Reduction", channel by channel with a weight and threshold each.
void noiseReductionRGB(FilterContext &f) {
  f.inPlace = 1;
  FilterImage img(f);
  const double w[3] = {1.0 - f.level1 * 0.5, 1.0 - f.level3 * 0.5, 1.0 - f.level5 * 0.5};
  const double threshold[3] = {255.0 * f.level2, 255.0 * f.level4, 255.0 * f.level6};
  runSweeps(f, true, [&](const Step &s) {
    const Pixel cur = img.at(s.x, s.y), next = img.at(s.nx, s.ny);
    int64_t v[3];
    for (int i = 0; i < 3; ++i)
      v[i] = std::abs(cur.c[i] - next.c[i]) < threshold[i] ? truncToInt(w[i] * next.c[i] + (1.0 - w[i]) * cur.c[i])
                                                          : next.c[i];
    img.putRGB(s.nx, s.ny, v);
  });
}

}  // namespace mur::own_filters
