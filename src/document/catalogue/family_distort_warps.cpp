// The quadrilateral warps: the rectangle (the document, or the layer's data
// extents) is drawn into a quadrilateral whose corners each effect moves.
// Shifts are truncated toward zero and summed in 64 bits, then held to the
// corners' 32-bit range, so no amount wraps a corner around.
#include <algorithm>
#include <string_view>

#include "core/engine_state.h"
#include "core/layers.h"
#include "core/numeric.h"
#include "core/pixel_transfer.h"
#include "document/catalogue/family_distort.h"
#include "outside/effects/distort_warp.h"

namespace mur::catalogue {
namespace {

struct Point {
  int64_t x, y;
};
// Corners in the order left-bottom, left-top, right-top, right-bottom.
using Quad = Point[4];

struct Rectangle {
  int64_t l, t, r, b;
  int64_t wR() const { return r - l; }
  int64_t hR() const { return b - t; }
};

// The document, or with switch1 = 1 the current layer's data extents, which
// run backwards (left = w, right = 0) on an empty layer; that mirrored
// rectangle is warped as it stands.
Rectangle warpRectangle(const Effect &e) {
  int32_t l = 0, t = 0, r = e.w - 1, b = e.h - 1;
  if (e.switchIs1(1)) findDataExtents(engine().layers.currentNumber, &l, &t, &r, &b);
  return {l, t, r, b};
}

int64_t shift(double factor, double amount) { return truncToInt(factor * amount); }
double from50(float p) { return 50.0 - double(p); }
double from50single(float p) { return double(float(50.0 - double(p))); }
double single(double v) { return double(float(v)); }

fx::Corner corner(const Point &p) {
  const auto hold = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
  return {hold(p.x), hold(p.y)};
}

// refresh, pre, clear the destination to the colour with alpha 0 (what the
// quadrilateral leaves uncovered), warp and, when that succeeded, post and
// commit.
template <class Target>
void warped(Effect &e, Target &&target) {
  const Rectangle q = warpRectangle(e);
  const Quad source = {{q.l, q.b}, {q.l, q.t}, {q.r, q.t}, {q.r, q.b}};
  Quad d = {source[0], source[1], source[2], source[3]};
  target(q, d);
  e.refresh();
  e.pre(e.src32);
  const uint8_t clear[4] = {uint8_t(e.args.red), uint8_t(e.args.green), uint8_t(e.args.blue), 0};
  clearHostRGBA32(e.dst32, e.w * 4, e.w, e.h, clear[0], clear[1], clear[2], 0);
  fx::Corner from[4], to[4];
  for (int k = 0; k < 4; ++k) from[k] = corner(source[k]), to[k] = corner(d[k]);
  if (!fx::polygonWarp(e.view32(e.src32), e.view32(e.dst32), from, to, clear)) return;
  e.post(e.dst32);
  e.commit(e.dst32);
}

void perspective(Effect &e) {
  warped(e, [&](const Rectangle &q, Quad &d) {
    const double fy = q.hR() * 0.01, fx = single(q.wR() * 0.01);
    const int64_t a = shift(fy, from50(e.p[0])), b = shift(fx, from50(e.p[1])), c = shift(fy, from50(e.p[2])),
                  k = shift(fx, from50(e.p[3]));
    d[0] = {q.l + k, q.b - a}, d[1] = {q.l + b, q.t + a}, d[2] = {q.r - b, q.t + c}, d[3] = {q.r - k, q.b - c};
  });
}

void warp(Effect &e) {
  warped(e, [&](const Rectangle &q, Quad &d) {
    const double fx = q.wR() * 0.01, fy = single(q.hR() * 0.01);
    int64_t x[4], y[4];
    for (int k = 0; k < 4; ++k) x[k] = shift(fx, from50(e.p[k])), y[k] = shift(fy, from50(e.p[k]));
    d[0] = {q.l + x[0], q.b - y[0]}, d[1] = {q.l + x[1], q.t + y[1]};
    d[2] = {q.r - x[2], q.t + y[2]}, d[3] = {q.r - x[3], q.b - y[3]};
  });
}

void stretch(Effect &e) {
  warped(e, [&](const Rectangle &q, Quad &d) {
    const double fx = q.wR() * 0.01, fy = q.hR() * 0.01;
    const int64_t x = shift(fx, from50(e.p[0])), y = shift(fy, from50(e.p[1]));
    d[0] = {q.l + x, q.b - y}, d[1] = {q.l + x, q.t + y}, d[2] = {q.r - x, q.t + y}, d[3] = {q.r - x, q.b - y};
  });
}

void stretchEdge(Effect &e) {
  warped(e, [&](const Rectangle &q, Quad &d) {
    const double fx = q.wR() * 0.01, fy = single(q.hR() * 0.01);
    const int64_t xl = shift(fx, from50(e.p[2])), xr = shift(fx, from50(e.p[3]));
    const int64_t yt = shift(fy, from50(e.p[0])), yb = shift(fy, from50(e.p[1]));
    d[0] = {q.l + xl, q.b - yb}, d[1] = {q.l + xl, q.t + yt}, d[2] = {q.r - xr, q.t + yt}, d[3] = {q.r - xr, q.b - yb};
  });
}

void verticalPivot(Effect &e) {
  warped(e, [&](const Rectangle &q, Quad &d) {
    const double fy = q.hR() * 0.01;
    const int64_t yl = shift(fy, from50(e.p[0])), yr = shift(fy, from50(e.p[2]));
    const int64_t xl = shift(double(q.wR()), e.p[1] * 0.01), xr = shift(double(q.wR()), (100 - double(e.p[3])) * 0.01);
    d[0] = {q.l + xl, q.b - yl}, d[1] = {q.l + xl, q.t + yl}, d[2] = {q.r - xr, q.t + yr}, d[3] = {q.r - xr, q.b - yr};
  });
}

void horizontalPivot(Effect &e) {
  warped(e, [&](const Rectangle &q, Quad &d) {
    const double fx = q.wR() * 0.01;
    const int64_t xt = shift(fx, from50(e.p[0])), xb = shift(fx, from50(e.p[2]));
    const int64_t yt = shift(double(q.hR()), e.p[1] * 0.01), yb = shift(double(q.hR()), (100 - double(e.p[3])) * 0.01);
    d[0] = {q.l + xb, q.b - yb}, d[1] = {q.l + xt, q.t + yt}, d[2] = {q.r - xt, q.t + yt}, d[3] = {q.r - xb, q.b - yb};
  });
}

void skew(Effect &e) {
  warped(e, [&](const Rectangle &q, Quad &d) {
    const double fy = q.hR() * 0.02, fx = single(q.wR() * 0.02);
    const int64_t yl = shift(fy, from50(e.p[0])), xt = shift(fx, from50(e.p[1]));
    const int64_t yr = shift(fy, from50(e.p[2])), xb = shift(fx, from50(e.p[3]));
    d[0] = {q.l - xb, q.b + yl}, d[1] = {q.l - xt, q.t + yl}, d[2] = {q.r - xt, q.t + yr}, d[3] = {q.r - xb, q.b + yr};
  });
}

// One edge moves, chosen by option1; any other option leaves the target
// on the source.
void warpEdge(Effect &e) {
  warped(e, [&](const Rectangle &q, Quad &d) {
    const double fx = q.wR() * 0.04, fy = single(q.hR() * 0.04);
    const int64_t a = shift(fx, from50(e.p[0])), ey = shift(fy, from50(e.p[0]));
    const int64_t c = shift(fx, from50(e.p[1])), f = shift(fy, from50(e.p[1]));
    const int64_t k = shift(fx, from50single(e.p[2])), g = shift(fy, from50single(e.p[2]));
    switch (e.args.option1) {
      case 0: d[0] = {q.l - c, q.b - g - ey}, d[1] = {q.l - c, q.t + ey - g}; break;
      case 1: d[1] = {q.l + a - k, q.t + f}, d[2] = {q.r - k - a, q.t + f}; break;
      case 2: d[2] = {q.r - c, q.t + ey - g}, d[3] = {q.r - c, q.b - g - ey}; break;
      case 3: d[3] = {q.r - k - a, q.b - f}, d[0] = {q.l + a - k, q.b - f}; break;
      default: break;
    }
  });
}

// Up to three corners move, taken in the order left-bottom (switch2),
// left-top (switch3), right-top (switch4), right-bottom (switch5, only while
// fewer than three are chosen); the k-th chosen corner moves back by pair k.
void warp3Point(Effect &e) {
  warped(e, [&](const Rectangle &q, Quad &d) {
    const double fx = q.wR() * 0.04, fy = single(q.hR() * 0.04);
    Point pairs[3];
    for (int k = 0; k < 3; ++k) pairs[k] = {shift(fx, from50(e.p[2 * k])), shift(fy, from50(e.p[2 * k + 1]))};
    int chosen = 0;
    for (int k = 0; k < 4; ++k) {
      if (!e.switchIs1(k + 2) || (k == 3 && chosen >= 3)) continue;
      d[k].x -= pairs[chosen].x;
      d[k].y -= pairs[chosen].y;
      ++chosen;
    }
  });
}

struct Named {
  std::string_view name;
  EffectFn run;
};

constexpr Named kWarps[] = {
    {"Perspective", perspective},    {"Warp", warp},
    {"Warp Edge", warpEdge},         {"Warp 3 Point", warp3Point},
    {"Stretch", stretch},            {"Stretch Edge", stretchEdge},
    {"Vertical Pivot", verticalPivot}, {"Horizontal Pivot", horizontalPivot},
    {"Skew", skew},
};

}  // namespace

EffectFn distortWarpEffect(std::string_view name) {
  for (const Named &n : kWarps)
    if (n.name == name) return n.run;
  return nullptr;
}

}  // namespace mur::catalogue
