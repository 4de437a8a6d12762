// Loads into layers: the plain paths are separate loops; the coverage of
// mask and texture is computed per pixel only on the masked paths.
#include <algorithm>
#include <cstring>

#include "core/coverage.h"
#include "core/engine_state.h"
#include "core/parallel.h"
#include "core/pixel_formats.h"
#include "core/pixel_transfer.h"

namespace mur {
namespace {

// Replaces the pixel without blending. A fully transparent source also zeroes the colour, unless
// alpha is locked: then the colour is stored whatever the source alpha and the layer keeps its
// own.
inline void storeUnmaskedRGBA32(uint16_t *d, const uint8_t *s, bool alphaLocked) {
  if (alphaLocked) {
    d[0] = widen8(s[0]), d[1] = widen8(s[1]), d[2] = widen8(s[2]);
  } else if (s[3] == 0) {
    d[0] = d[1] = d[2] = d[3] = 0;
  } else {
    d[0] = widen8(s[0]), d[1] = widen8(s[1]), d[2] = widen8(s[2]), d[3] = widen8(s[3]);
  }
}

// The order of the cases matters. A transparent destination has no colour worth mixing, so it
// takes the source colour whole and only alpha is scaled: source alpha 255 at coverage 32768 gives
// 32640. A transparent source leaves the colour alone and only fades alpha: 65280 at the same
// coverage drops to 32639. Mixing is left for pixels where both sides are visible.
inline void storeMaskedRGBA32(uint16_t *d, const uint8_t *s, uint32_t c, bool alphaLocked) {
  if (c == 0) return;
  // Here a source with alpha 0 still stores its colour, unlike in storeUnmaskedRGBA32.
  if (c == 65535) {
    d[0] = widen8(s[0]), d[1] = widen8(s[1]), d[2] = widen8(s[2]);
    if (!alphaLocked) d[3] = widen8(s[3]);
  } else if (d[3] == 0) {
    d[0] = widen8(s[0]), d[1] = widen8(s[1]), d[2] = widen8(s[2]);
    if (!alphaLocked) d[3] = uint16_t((uint32_t(widen8(s[3])) * c) >> 16);
  } else if (s[3] == 0) {
    if (!alphaLocked) d[3] = uint16_t((uint32_t(d[3]) * (65535u - c)) >> 16);
  } else {
    d[0] = weightedMix(s[0], d[0], c), d[1] = weightedMix(s[1], d[1], c), d[2] = weightedMix(s[2], d[2], c);
    if (!alphaLocked) d[3] = weightedMix(s[3], d[3], c);
  }
}

// The layer area a document-indexed masked operation may touch.
inline int32_t maskedLimit(int32_t own, int32_t doc) { return std::min(own, doc); }

}  // namespace

// Places the source with its top left corner at (x, y) of the layer and clips what falls outside.
// The choice between the plain and the covered path is made once, before the bands start, and also
// sets the clipping limits.
void loadRGBA32(LayerSlot &dst, const uint8_t *src, int32_t stride, int32_t x, int32_t y, int32_t width,
                int32_t height, bool masked) {
  if (!src || !dst.hasPixels() || width <= 0 || height <= 0) return;
  const auto &doc = engine().doc;
  const CoveragePlanes planes = coveragePlanes();
  const bool useCoverage = masked && planes.any();
  // Coverage planes are document-sized: a masked load stays inside the document too.
  const int32_t limitW = useCoverage ? maskedLimit(dst.width, doc.width) : dst.width;
  const int32_t limitH = useCoverage ? maskedLimit(dst.height, doc.height) : dst.height;
  // With x = -3 and width = 10, x0 is 0 and x1 is at most 7, and each source row is entered 3
  // pixels (12 bytes) in.
  const int64_t x0 = std::max<int64_t>(x, 0), y0 = std::max<int64_t>(y, 0);
  const int64_t x1 = std::min<int64_t>(int64_t(x) + width, limitW), y1 = std::min<int64_t>(int64_t(y) + height, limitH);
  if (x0 >= x1 || y0 >= y1) return;
  const bool locked = dst.alphaLocked != 0;
  parallel::forRows(y1 - y0, x1 - x0, [&](int64_t first, int64_t last) {
    for (int64_t Y = y0 + first; Y < y0 + last; ++Y) {
      const uint8_t *s = hostRow(src, stride, Y - y) + (x0 - x) * 4;
      uint16_t *d = dst.px() + size_t(Y) * dst.stride + size_t(x0) * 4;
      if (!useCoverage) {
        for (int64_t X = x0; X < x1; ++X, s += 4, d += 4) storeUnmaskedRGBA32(d, s, locked);
        continue;
      }
      // Coverage is indexed by document width, not by the layer's stride, as the two may differ.
      const size_t rowIndex = size_t(Y) * doc.width;
      for (int64_t X = x0; X < x1; ++X, s += 4, d += 4) {
        const int32_t c = coverageRuleA(planes, rowIndex + size_t(X));
        if (c > 0) storeMaskedRGBA32(d, s, uint32_t(c), locked);
      }
    }
  });
}

namespace {

// Every pixel of the layer that a document-sized RGB24 source covers:
// visit(destination, source, index into the document planes).
template <class Visit>
void forEachRGB24Pixel(LayerSlot &dst, const uint8_t *src, int32_t stride, Visit &&visit) {
  const auto &doc = engine().doc;
  const int32_t w = maskedLimit(dst.width, doc.width), h = maskedLimit(dst.height, doc.height);
  // Bands may run at once, so visit must write nothing but the destination pixel it is handed.
  parallel::forRows(h, w, [&](int64_t first, int64_t last) {
    for (int64_t y = first; y < last; ++y) {
      const uint8_t *s = hostRow(src, stride, y);
      uint16_t *d = dst.px() + size_t(y) * dst.stride;
      const size_t rowIndex = size_t(y) * doc.width;
      for (int32_t x = 0; x < w; ++x, s += 3, d += 4) visit(d, s, rowIndex + size_t(x));
    }
  });
}

inline void storeColour(uint16_t *d, const uint8_t *s) { d[0] = widen8(s[0]), d[1] = widen8(s[1]), d[2] = widen8(s[2]); }

}  // namespace

// Alpha is never written, so the alpha lock needs no check. Full coverage stores the colour
// directly, since a mix at 65535 would come out one too low.
void loadRGB24(LayerSlot &dst, const uint8_t *src, int32_t stride, bool masked) {
  if (!src || !dst.hasPixels()) return;
  const CoveragePlanes planes = coveragePlanes();
  if (!masked || !planes.any()) {
    forEachRGB24Pixel(dst, src, stride, [](uint16_t *d, const uint8_t *s, size_t) { storeColour(d, s); });
    return;
  }
  forEachRGB24Pixel(dst, src, stride, [&planes](uint16_t *d, const uint8_t *s, size_t i) {
    const int32_t c = coverageRuleA(planes, i);
    if (c == 65535) {
      storeColour(d, s);
    } else if (c > 0) {
      d[0] = weightedMix(s[0], d[0], c), d[1] = weightedMix(s[1], d[1], c), d[2] = weightedMix(s[2], d[2], c);
    }
  });
}

// The first byte of each source pixel becomes the alpha; the other two are ignored. Pixels whose
// alpha is already 0 stay transparent, so this can reshape visible areas but not bring back erased
// ones. Coverage comes from coverageRuleB here, not the rule the colour loads use.
void loadRGB24ToAlpha(LayerSlot &dst, const uint8_t *src, int32_t stride, bool masked) {
  if (!src || !dst.hasPixels()) return;
  const CoveragePlanes planes = coveragePlanes();
  if (!masked || !planes.any()) {
    forEachRGB24Pixel(dst, src, stride, [](uint16_t *d, const uint8_t *s, size_t) {
      if (d[3] != 0) d[3] = widen8(s[0]);
    });
    return;
  }
  forEachRGB24Pixel(dst, src, stride, [&planes](uint16_t *d, const uint8_t *s, size_t i) {
    if (d[3] == 0) return;
    const uint32_t c = coverageRuleB(planes, i);
    if (c == 65535) d[3] = widen8(s[0]);
    else if (c > 0) d[3] = weightedMix(s[0], d[3], c);
  });
}

// Swaps the first and third bytes into RGB order and makes every loaded pixel opaque with 65535,
// not the 65280 that widen8(255) would give. Mask, texture and alpha lock play no part.
void loadBGR24(LayerSlot &dst, const uint8_t *src, int32_t stride, int32_t width, int32_t height) {
  if (!src || !dst.hasPixels()) return;
  const auto &doc = engine().doc;
  const int32_t w = std::min({width, doc.width, dst.width}), h = std::min({height, doc.height, dst.height});
  parallel::forRows(h, w, [&](int64_t first, int64_t last) {
    for (int64_t y = first; y < last; ++y) {
      const uint8_t *s = hostRow(src, stride, y);
      uint16_t *d = dst.px() + size_t(y) * dst.stride;
      for (int32_t x = 0; x < w; ++x, s += 3, d += 4) {
        d[0] = widen8(s[2]), d[1] = widen8(s[1]), d[2] = widen8(s[0]), d[3] = 0xFFFF;
      }
    }
  });
}

// A raw copy of all four 16-bit values, ignoring coverage and the alpha lock; memcpy also copes
// with unaligned host rows.
void setRGBA64(LayerSlot &dst, const uint8_t *src, int32_t stride) {
  if (!src || !dst.hasPixels()) return;
  const auto &doc = engine().doc;
  const int32_t w = std::min(doc.width, dst.width), h = std::min(doc.height, dst.height);
  // A negative width would turn into a huge size_t in the copy below.
  if (w <= 0) return;
  parallel::forRows(h, w, [&](int64_t first, int64_t last) {
    for (int64_t y = first; y < last; ++y)
      std::memcpy(dst.px() + size_t(y) * dst.stride, hostRow(src, stride, y), size_t(w) * 8);
  });
}

}  // namespace mur
