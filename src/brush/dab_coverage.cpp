#include "brush/dab_coverage.h"

#include <algorithm>

namespace mur {
namespace {

// Stores one sample; samples outside the shape square (a clipped scaled dab
// can reach past it) have no coverage.
inline void storeSample(const DabContext &c, int32_t i, int64_t sx, int64_t sy, RowCoverage &row) {
  const bool inside = sx < c.brushSize && sy < c.brushSize;
  row.sx[i] = uint16_t(inside ? sx : 0);
  row.sy[i] = uint16_t(inside ? sy : 0);
  const size_t sp = inside ? size_t(sy) * size_t(c.shapeStride) + size_t(sx) : 0;
  uint16_t a = inside ? c.shape[sp] : 0;
  if (c.grit && inside && c.grit[sp] > c.densityThreshold) a = 0;
  row.a[i] = a;
}

void samplePlainRow(const DabContext &c, int64_t sy, int32_t count, RowCoverage &row) {
  for (int32_t i = 0; i < count; ++i) storeSample(c, i, c.map[i] + c.sx0, sy, row);
}

// An unscaled dab reads its shape row in one run from column sx0.
void sampleShapeRun(const DabContext &c, int64_t sy, int32_t count, RowCoverage &row) {
  const int64_t inside = sy < c.brushSize ? std::clamp<int64_t>(c.brushSize - c.sx0, 0, count) : 0;
  const size_t base = size_t(inside ? sy : 0) * size_t(c.shapeStride) + size_t(c.sx0);
  const uint16_t *shape = c.shape + base;
  std::copy(shape, shape + inside, row.a);
  if (c.grit) {
    const uint8_t *grit = c.grit + base;
    const int32_t threshold = c.densityThreshold;
    for (int32_t i = 0; i < int32_t(inside); ++i) row.a[i] = grit[i] > threshold ? 0 : row.a[i];
  }
  for (int32_t i = int32_t(inside); i < count; ++i) row.a[i] = 0;
  if (!c.blend) return;  // the samples' positions only matter to the blend buffer
  for (int32_t i = 0; i < count; ++i) {
    row.sx[i] = uint16_t(i < inside ? c.sx0 + i : 0);
    row.sy[i] = uint16_t(i < inside ? sy : 0);
  }
}

// Where the turned position falls inside the shape it is sampled there,
// else at the unturned one.
void sampleRotatedRow(const DabContext &c, int64_t sy, int32_t count, RowCoverage &row) {
  const int64_t n = c.brushSize, hb = c.rotationCentre;
  for (int32_t i = 0; i < count; ++i) {
    int64_t sx = c.map[i] + c.sx0, ty = sy;
    const float dx = float(c.map[i] - hb + c.sx0), dy = float(sy - hb);
    const int64_t rx = int64_t(dx * c.cosine - dy * c.sine) + hb;
    const int64_t ry = int64_t(dx * c.sine + dy * c.cosine) + hb;
    if (rx >= 0 && rx < n && ry >= 0 && ry < n) sx = rx, ty = ry;
    storeSample(c, i, sx, ty, row);
  }
}

}  // namespace

// Shape and grit first, then opacity, texture and mask, each truncating in
// this order; solid mode turns what is left to full.
void rowCoverage(const DabContext &c, bool maskDab, int64_t sy, size_t rowBase, int32_t count, RowCoverage &row) {
  if (c.rotate)
    sampleRotatedRow(c, sy, count, row);
  else if (c.identityMap)
    sampleShapeRun(c, sy, count, row);
  else
    samplePlainRow(c, sy, count, row);
  // Each step is (a * w) >> 16 with a 16-bit weight w: opacity f / 128 as
  // f << 9, a texture byte t / 256 as t << 8, a mask value k / 65536 as k.
  uint16_t *a = row.a;
  if (c.scaleByOpacity) {
    const uint32_t w = uint32_t(c.opacityFactor) << 9;
    for (int32_t i = 0; i < count; ++i) a[i] = uint16_t((a[i] * w) >> 16);
  }
  if (c.texture) {
    const uint8_t *t = c.texture + rowBase + size_t(c.left);
    for (int32_t i = 0; i < count; ++i) a[i] = t[i] < 255 ? uint16_t((a[i] * (uint32_t(t[i]) << 8)) >> 16) : a[i];
  }
  if (!maskDab && c.mask) {
    const uint16_t *k = c.mask + rowBase + size_t(c.left);
    for (int32_t i = 0; i < count; ++i) a[i] = k[i] < 65535 ? uint16_t((uint32_t(a[i]) * k[i]) >> 16) : a[i];
  }
  if (c.solid)
    for (int32_t i = 0; i < count; ++i) a[i] = a[i] ? 65535 : 0;
}

}  // namespace mur
