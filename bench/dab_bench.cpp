// Dabs into the paint layer of a 4096 x 4096 document, against libmypaint's
// dabs on its fixed tiled surface of the same size.
//
// One iteration is 16 dabs walking along a looping path (a quarter of the
// dab's side apart), so they land on fresh pixels rather than one spot. Both
// surfaces start covered with half-opaque paint, so every dab blends with
// paint below, as in a stroke crossing earlier ones.
//
// The same dab on both sides: side = the benchmark's argument (libmypaint's
// radius is half of it), opacity 50 %, one colour, normal blending. Our soft
// tip (rim 255) falls off linearly with the distance from the centre;
// libmypaint's falloff is in the squared distance, and of its hardness
// values 0.33 comes closest: it puts the same total paint into the disc (a
// third of a full one) with the least squared difference in coverage.
//
// libmypaint queues dabs per tile and renders them at end_atomic; a paint
// program ends the atomic block once per input event, so we do it once per
// iteration of 16 dabs. Its tile rendering runs on OpenMP threads; it is
// held to one thread here, as our dabs run on one.
#include <benchmark/benchmark.h>
#include <mypaint-fixed-tiled-surface.h>
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/engine_state.h"
#include "murlib.h"

namespace bench {
namespace {

constexpr int kSide = 4096;
constexpr int kMaxBrush = 256;
constexpr int kDabsPerIteration = 16;
constexpr float kMypaintHardness = 0.33f;

struct Spot {
  int x, y;
};

// Positions a quarter of the dab's side apart along a Lissajous figure that
// spans most of the document.
std::vector<Spot> pathFor(int dabSide) {
  std::vector<Spot> spots;
  const double step = std::max(1.0, dabSide / 4.0);
  double x = kSide / 2, y = kSide / 2, walked = 0;
  for (double t = 0; spots.size() < 8192; t += 0.0005) {
    const double nx = kSide / 2 + 0.44 * kSide * std::sin(3 * t);
    const double ny = kSide / 2 + 0.44 * kSide * std::sin(4 * t + 0.7);
    walked += std::hypot(nx - x, ny - y);
    x = nx, y = ny;
    if (walked >= step) {
      spots.push_back({int(x), int(y)});
      walked = 0;
    }
  }
  return spots;
}

// ---- the engine ----------------------------------------------------------

void ensureDocument() {
  auto &e = mur::engine();
  if (e.doc.width == kSide && e.doc.height == kSide && e.doc.maxBrushSize == kMaxBrush && e.layers.paint.hasPixels())
    return;
  MUR_DeleteImage();
  MUR_CreateImage(nullptr, kSide, kSide, kMaxBrush, 0);
  MUR_CreateLayer(2, kSide, kSide);
  // A grey weave in the current layer: the texture plane is made from it.
  std::vector<uint8_t> rgba(size_t(kSide) * kSide * 4);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      uint8_t *q = &rgba[(size_t(y) * kSide + x) * 4];
      q[0] = q[1] = q[2] = uint8_t(120 + ((x * 7) ^ (y * 5)) % 130);
      q[3] = 255;
    }
  MUR_LoadRGBA32Layer(rgba.data(), kSide * 4, 2, 0, 0, kSide, kSide, 0);
  MUR_SetLayer(2);
  MUR_CreatePaintLayer(100, "Normal");
  // Half-opaque paint everywhere below the dabs.
  mur::LayerSlot &paint = e.layers.paint;
  for (size_t i = 0; i < paint.pixels.size(); i += 4) {
    paint.pixels[i] = 52000, paint.pixels[i + 1] = 30000, paint.pixels[i + 2] = 9000, paint.pixels[i + 3] = 32768;
  }
}

enum class Kind { Soft, GritTexture, Smudge, SoftLight };

void setUpTool(Kind kind, int side) {
  ensureDocument();
  MUR_SetRandomSeed(3);
  MUR_SetSize(side);
  const bool grit = kind == Kind::GritTexture;
  MUR_SetTool(1.0f, grit ? 2 : 0, grit ? 200 : 0, grit ? 220 : 0, 255 /*rim*/, 0, grit ? 4 : 0, 0, 0, 0, 0, 0, 0, "",
              "", 0);
  MUR_SetAlpha(50);
  MUR_SetDensity(grit ? 200 : 256);
  MUR_SetMixMode(kind == Kind::SoftLight ? 42 : 32, 256);
  if (grit)
    MUR_CreateTexture(2);
  else
    MUR_DeleteTexture();
  if (kind == Kind::Smudge) {
    MUR_SetBlendStrength(128);
    MUR_SetBlendRemix(1);
    // There is no pickup yet: any paint in the blend buffer times the same.
    auto &blend = mur::engine().brush.blend;
    for (size_t i = 0; i < blend.size(); ++i) blend[i] = uint16_t((i * 2654435761u) >> 16) | 0x8000;
  } else {
    MUR_SetBlendStrength(0);
    MUR_SetBlendRemix(0);
  }
}

void dabBench(benchmark::State &state, Kind kind) {
  const int side = int(state.range(0));
  setUpTool(kind, side);
  const std::vector<Spot> path = pathFor(side);
  size_t next = 0;
  for (auto _ : state) {
    for (int i = 0; i < kDabsPerIteration; ++i) {
      const Spot s = path[next];
      next = next + 1 == path.size() ? 0 : next + 1;
      if (kind == Kind::GritTexture) MUR_DecDrawingLength();
      MUR_DrawDabGrit(s.x, s.y, 0x3300, 0x6600, 0xCC00);
    }
  }
  state.SetItemsProcessed(state.iterations() * kDabsPerIteration);
  MUR_SetBlendStrength(0);
  MUR_SetBlendRemix(0);
}

void BM_Dab_Soft(benchmark::State &s) { dabBench(s, Kind::Soft); }
void BM_Dab_GritTexture(benchmark::State &s) { dabBench(s, Kind::GritTexture); }
void BM_Dab_Smudge(benchmark::State &s) { dabBench(s, Kind::Smudge); }
void BM_Dab_SoftLight(benchmark::State &s) { dabBench(s, Kind::SoftLight); }

// ---- libmypaint ----------------------------------------------------------

MyPaintSurface *mypaintSurface() {
  static MyPaintSurface *surface = [] {
    omp_set_num_threads(1);
    MyPaintFixedTiledSurface *fixed = mypaint_fixed_tiled_surface_new(kSide, kSide);
    MyPaintSurface *s = mypaint_fixed_tiled_surface_interface(fixed);
    // Half-opaque paint everywhere: one hard dab over the whole surface.
    mypaint_surface_begin_atomic(s);
    mypaint_surface_draw_dab(s, kSide / 2.0f, kSide / 2.0f, kSide * 0.75f, 0.8f, 0.45f, 0.14f, 0.5f, 0.99f, 1.0f,
                             1.0f, 0.0f, 0.0f, 0.0f);
    MyPaintRectangle roi;
    mypaint_surface_end_atomic(s, &roi);
    return s;
  }();
  return surface;
}

void BM_Mypaint_Soft(benchmark::State &state) {
  const int side = int(state.range(0));
  MyPaintSurface *surface = mypaintSurface();
  const std::vector<Spot> path = pathFor(side);
  size_t next = 0;
  MyPaintRectangle roi;
  for (auto _ : state) {
    mypaint_surface_begin_atomic(surface);
    for (int i = 0; i < kDabsPerIteration; ++i) {
      const Spot s = path[next];
      next = next + 1 == path.size() ? 0 : next + 1;
      // color, opaque, hardness, alpha_eraser (1: paint), aspect ratio,
      // angle, lock_alpha, colorize
      mypaint_surface_draw_dab(surface, float(s.x), float(s.y), side / 2.0f, 0.2f, 0.4f, 0.8f, 0.5f,
                               kMypaintHardness, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f);
    }
    mypaint_surface_end_atomic(surface, &roi);
  }
  state.SetItemsProcessed(state.iterations() * kDabsPerIteration);
}

}  // namespace

BENCHMARK(BM_Dab_Soft)->Arg(16)->Arg(64)->Arg(256);
BENCHMARK(BM_Dab_GritTexture)->Arg(16)->Arg(64)->Arg(256);
BENCHMARK(BM_Dab_Smudge)->Arg(16)->Arg(64)->Arg(256);
BENCHMARK(BM_Dab_SoftLight)->Arg(16)->Arg(64)->Arg(256);
BENCHMARK(BM_Mypaint_Soft)->Arg(16)->Arg(64)->Arg(256);

}  // namespace bench
