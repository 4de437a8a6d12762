#include "core/compositor.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "core/blend_batch.h"
#include "core/blend_kernel.h"
#include "core/engine_state.h"
#include "core/parallel.h"

namespace mur {
namespace {

using blend::Blended;
using blend::DstFrac;
using blend::Params;
using blend::Pixel;

// Document pixels composited per pass; the per-pass state lives on the stack.
constexpr int kChunk = blend::FloatBatch::kCapacity;

// One document pixel's composite. It stays exact 16-bit values while only
// the integer copies have touched it (the common case: an opaque layer), and
// is carried as fractions once a float blend has. A float composite's alpha
// is never 0 (Ao >= max(As, Ad) > 0), so v[3] = 1 marks it and the test for
// a transparent composite reads v[3] alone. 32 bytes, fractions first: one
// aligned vector moves them, and an index scales by a shift.
struct alignas(32) CompositePixel {
  float f[4];
  uint16_t v[4];
  bool exact;
};

// The float blends of an entry wait in a batch; at is the pixel's place in
// the chunk.
struct CompositeDst {
  CompositePixel &c;
  blend::FloatBatch &batch;
  int32_t at;

  bool alphaIsZero() const { return c.v[3] == 0; }
  void put(const Pixel &s) {
    c.v[0] = uint16_t(s.r), c.v[1] = uint16_t(s.g), c.v[2] = uint16_t(s.b), c.v[3] = uint16_t(s.a);
    c.exact = true;
  }
  // An opaque Normal layer hides everything below it completely.
  void putOpaqueNormal(const Pixel &s) { put(Pixel{s.r, s.g, s.b, 65535}); }
  DstFrac fractions() const {
    if (c.exact) return blend::fractionsOf(c.v);
    return blend::fractionsOfBlended(c.f[0], c.f[1], c.f[2], c.f[3]);
  }
  void put(const Blended &o) { putBlended(c, o.c[0], o.c[1], o.c[2], o.a); }
  static void putBlended(CompositePixel &c, float r, float g, float b, float a) {
    c.f[0] = r, c.f[1] = g, c.f[2] = b, c.f[3] = a;
    c.v[3] = 1;
    c.exact = false;
  }
  template <int M>
  void floatBlend(int32_t mode, const Pixel &s) {
    if constexpr (blend::switchesMode(M))
      blend::blendFloatInto<M>(mode, s, *this);
    else if (c.exact)
      batch.addOnto16(at, s, c.v);
    else
      batch.addOntoBlended(at, s, c.f);
  }
};

struct Entry {
  const uint16_t *pixels;
  const uint16_t *mask;  // pixels of the layer mask above, or null
  int32_t mode;
  uint32_t opacity;
  uint32_t alphaOr;  // 65535 for the background (slot 1), which counts as opaque, else 0
};

// Slots 1-63 and the paint layer.
struct DisplayList {
  Entry entries[kLayerSlotCount + 1];
  int count = 0;
};

struct Frame {
  DisplayList list;
  uint32_t ao;  // the alpha-layer opacity
  const blend::BatchKernels *kernels;
  size_t docStride;  // 16-bit values
  int32_t docWidth;
  const uint16_t *trace;      // slot 0 while tracing, or null
  const uint16_t *maskPlane;  // while the mask tint is shown, or null
  bool fullStrength;
  uint32_t colour1[3], colour2[3];  // tint of odd and even checker cells, * 256
};

// One entry over a chunk. Plain entries (no layer mask, full opacity) get
// their own instantiation so those tests leave the loop.
template <int M, bool Plain>
void compositeEntry(const Entry &e, size_t rowOffset, const int32_t *xs, int n, CompositePixel *comp,
                    uint32_t ao, const blend::BatchKernels &kernels) {
  const Params p{Plain ? 256u : e.opacity, ao, false};
  const uint16_t *row = e.pixels + rowOffset;
  const uint16_t *maskRow = (!Plain && e.mask) ? e.mask + rowOffset : nullptr;
  blend::FloatBatch batch;
  for (int i = 0; i < n; ++i) {
    const size_t at = size_t(xs[i]) * 4;
    Pixel s = blend::load(row + at);
    s.a |= e.alphaOr;
    CompositeDst dst{comp[i], batch, i};
    blend::blendPixel<M>(s, (Plain || !maskRow) ? nullptr : maskRow + at, p, dst);
  }
  kernels.mixed[M](batch);
  for (int k = 0; k < batch.count; ++k)
    CompositeDst::putBlended(comp[batch.index[k]], batch.result(0, k), batch.result(1, k), batch.result(2, k),
                             batch.result(3, k));
}

using EntryBlender = void (*)(const Entry &, size_t, const int32_t *, int, CompositePixel *, uint32_t,
                              const blend::BatchKernels &);

template <bool Plain, size_t... I>
constexpr std::array<EntryBlender, sizeof...(I)> entryBlenders(std::index_sequence<I...>) {
  return {&compositeEntry<int(I), Plain>...};
}
constexpr std::array<EntryBlender, kBlendModeCount> kEntryBlenders[2] = {
    entryBlenders<false>(std::make_index_sequence<kBlendModeCount>()),
    entryBlenders<true>(std::make_index_sequence<kBlendModeCount>()),
};

bool listable(const LayerSlot &s) { return isDocumentSized(s) && s.mode >= 0 && s.mode < kBlendModeCount; }

Entry entryOf(const LayerSlot &s, bool background) {
  return Entry{s.px(), nullptr, s.mode, s.opacity, background ? 65535u : 0u};
}

// Bottom to top: each visible slot but texture layers, and the stroke right
// after the current layer (even when that layer is hidden). Slots not of the
// document's size (left so by a re-size) are not shown.
DisplayList buildDisplayList() {
  auto &l = engine().layers;
  DisplayList list;
  int currentAt = -1;
  const bool stroke = listable(l.paint);
  for (int32_t s = 1; s < kLayerSlotCount; ++s) {
    const LayerSlot &slot = l.slots[s];
    const bool isCurrent = l.current == &slot;
    if (slot.visible && slot.mode != kModeTexturize3 && listable(slot)) {
      if (isCurrent) currentAt = list.count;
      list.entries[list.count++] = entryOf(slot, s == 1);
    }
    if (isCurrent && stroke) list.entries[list.count++] = entryOf(l.paint, false);
  }
  // The layer mask of an entry is the next entry, past the stroke for the
  // current layer; the background ignores it.
  for (int i = 0; i < list.count; ++i) {
    Entry &e = list.entries[i];
    if (e.alphaOr) continue;  // a layer mask does not change the background
    const int next = (i == currentAt && stroke) ? i + 2 : i + 1;
    if (next < list.count && list.entries[next].mode == kModeLayerMask) e.mask = list.entries[next].pixels;
  }
  return list;
}

// The composite as 16-bit values, then tracing, the checkerboard under what
// is transparent and the mask tint, to blue, green, red bytes.
template <bool Trace, bool Tint>
void finish(const Frame &f, int32_t py, const int32_t *xs, int n, const CompositePixel *comp, uint8_t *bgr) {
  const size_t rowOffset = size_t(py) * f.docStride;
  const uint16_t *traceRow = Trace ? f.trace + rowOffset : nullptr;
  const uint16_t *maskRow = Tint ? f.maskPlane + size_t(py) * size_t(f.docWidth) : nullptr;
  for (int i = 0; i < n; ++i, bgr += 3) {
    const CompositePixel &cp = comp[i];
    uint32_t r, g, b, a;
    if (cp.exact) {
      r = cp.v[0], g = cp.v[1], b = cp.v[2], a = cp.v[3];
    } else {
      r = blend::colourOf(cp.f[0]), g = blend::colourOf(cp.f[1]), b = blend::colourOf(cp.f[2]);
      a = blend::alphaOf(cp.f[3]);
    }
    const int32_t px = xs[i];
    if constexpr (Trace) {
      const uint16_t *t = traceRow + size_t(px) * 4;
      r = (r + t[0]) >> 1, g = (g + t[1]) >> 1, b = (b + t[2]) >> 1;
    }
    const bool oddCell = (((px >> 5) + (py >> 5)) & 1) != 0;
    if (a < 65535) {
      const uint32_t under = ((65535 - a) * (oddCell ? 40959u : 65535u)) >> 8;
      r = (((a * r) >> 8) + under) >> 8, g = (((a * g) >> 8) + under) >> 8, b = (((a * b) >> 8) + under) >> 8;
    }
    if constexpr (Tint) {
      uint32_t v = maskRow[px];
      if (v < 65535) {
        if (!f.fullStrength) v = (v >> 1) + 32767;
        const uint32_t w = 65535 - v;
        const uint32_t *k = oddCell ? f.colour1 : f.colour2;
        bgr[0] = uint8_t((((v * b) >> 8) + ((w * k[2]) >> 8)) >> 16);
        bgr[1] = uint8_t((((v * g) >> 8) + ((w * k[1]) >> 8)) >> 16);
        bgr[2] = uint8_t((((v * r) >> 8) + ((w * k[0]) >> 8)) >> 16);
        continue;
      }
    }
    bgr[0] = uint8_t(b >> 8), bgr[1] = uint8_t(g >> 8), bgr[2] = uint8_t(r >> 8);
  }
}

using Finisher = void (*)(const Frame &, int32_t, const int32_t *, int, const CompositePixel *, uint8_t *);
constexpr Finisher kFinishers[2][2] = {{finish<false, false>, finish<false, true>},
                                       {finish<true, false>, finish<true, true>}};

// The composite of n document pixels of row py at columns xs, as blue, green,
// red bytes.
void shade(const Frame &f, int32_t py, const int32_t *xs, int n, uint8_t *bgr) {
  CompositePixel comp[kChunk];
  const size_t rowOffset = size_t(py) * f.docStride;
  int first = 0;
  const Entry *bg = f.list.count > 0 ? &f.list.entries[0] : nullptr;
  if (bg && bg->alphaOr && bg->mode == kModeNormal && bg->opacity >= 255) {
    // The usual bottom: an opaque background copied onto the empty composite.
    const uint16_t *row = bg->pixels + rowOffset;
    for (int i = 0; i < n; ++i) {
      const uint16_t *p = row + size_t(xs[i]) * 4;
      comp[i].v[0] = p[0], comp[i].v[1] = p[1], comp[i].v[2] = p[2], comp[i].v[3] = 65535;
      comp[i].exact = true;
    }
    first = 1;
  } else {
    for (int i = 0; i < n; ++i) {
      std::memset(comp[i].v, 0, sizeof comp[i].v);
      comp[i].exact = true;
    }
  }
  for (int k = first; k < f.list.count; ++k) {
    const Entry &e = f.list.entries[k];
    const bool plain = !e.mask && e.opacity >= 255;
    kEntryBlenders[plain][size_t(e.mode)](e, rowOffset, xs, n, comp, f.ao, *f.kernels);
  }
  kFinishers[f.trace != nullptr][f.maskPlane != nullptr](f, py, xs, n, comp, bgr);
}

// The area to render, already clipped to the document, and the output size.
struct Area {
  int32_t x, y, width, height;
  int64_t outWidth, outHeight;
};

uint8_t *outputRow(uint8_t *out, int32_t stride, int64_t row) { return out + ptrdiff_t(row) * stride; }

// The three paths run over bands of output rows on every core (each band
// with its own chunks on its stack); a row's bytes never depend on another's.
void renderOneToOne(const Frame &f, const Area &a, uint8_t *out, int32_t stride) {
  parallel::forRows(a.outHeight, a.outWidth, [&](int64_t first, int64_t last) {
    int32_t xs[kChunk];
    for (int64_t j = first; j < last; ++j) {
      uint8_t *row = outputRow(out, stride, j);
      for (int64_t i0 = 0; i0 < a.outWidth; i0 += kChunk) {
        const int n = int(std::min<int64_t>(kChunk, a.outWidth - i0));
        for (int k = 0; k < n; ++k) xs[k] = a.x + int32_t(i0) + k;
        shade(f, a.y + int32_t(j), xs, n, row + i0 * 3);
      }
    }
  });
}

// Each document pixel becomes an m x m block; it is composited once per
// output row and repeated across its m columns.
void renderMagnified(const Frame &f, const Area &a, int64_t m, uint8_t *out, int32_t stride) {
  const int64_t docColumns = (a.outWidth + m - 1) / m;
  parallel::forRows(a.outHeight, docColumns, [&](int64_t firstRow, int64_t lastRow) {
    int32_t xs[kChunk];
    uint8_t bgr[kChunk * 3];
    for (int64_t j = firstRow; j < lastRow; ++j) {
      uint8_t *row = outputRow(out, stride, j);
      for (int64_t c0 = 0; c0 < docColumns; c0 += kChunk) {
        const int n = int(std::min<int64_t>(kChunk, docColumns - c0));
        for (int k = 0; k < n; ++k) xs[k] = a.x + int32_t(c0) + k;
        shade(f, a.y + int32_t(j / m), xs, n, bgr);
        for (int k = 0; k < n; ++k) {
          const int64_t first = (c0 + k) * m, last = std::min(first + m, a.outWidth);
          for (int64_t i = first; i < last; ++i) std::memcpy(row + i * 3, bgr + k * 3, 3);
        }
      }
    }
  });
}

// Sampled positions of the reducing path: the first is the area's start, each
// further one advances by trunc(carry + r) and keeps the fraction as carry.
struct Sampler {
  float r, carry = 0.0f;
  int32_t pos, end;
  bool started = false;
  // False once the next position would leave the area.
  bool next() {
    if (!started) {
      started = true;
      return pos < end;
    }
    const float step = carry + r;
    if (!(step < float(end - pos))) return false;
    const int32_t advance = int32_t(step);
    carry = step - float(advance);
    pos += advance;
    return true;
  }
};

// A band finds its first sampled row by running the row sampler from the
// top: the carry makes each position depend on all before it.
void renderReduced(const Frame &f, const Area &a, float r, uint8_t *out, int32_t stride) {
  parallel::forRows(a.outHeight, std::min<int64_t>(a.outWidth, a.width), [&](int64_t first, int64_t last) {
    int32_t xs[kChunk];
    uint8_t bgr[kChunk * 3];
    Sampler rows{r, 0.0f, a.y, a.y + a.height};
    for (int64_t j = 0; j < first; ++j)
      if (!rows.next()) return;
    for (int64_t j = first; j < last && rows.next(); ++j) {
      uint8_t *row = outputRow(out, stride, j);
      Sampler cols{r, 0.0f, a.x, a.x + a.width};  // the column carry restarts every row
      int64_t i = 0;
      bool more = true;
      while (more && i < a.outWidth) {
        int n = 0;
        while (n < kChunk && i + n < a.outWidth && (more = cols.next())) xs[n++] = cols.pos;
        if (n == 0) break;
        shade(f, rows.pos, xs, n, bgr);
        std::memcpy(row + i * 3, bgr, size_t(n) * 3);
        i += n;
      }
    }
  });
}

int64_t limited(int64_t size, int32_t viewLimit) { return std::min<int64_t>(size, viewLimit); }

// trunc(side / r), limited to the view before it is turned into an integer.
int64_t reducedSize(int32_t side, float r, int32_t viewLimit) {
  const float s = float(side) / r;
  return s >= float(viewLimit) ? viewLimit : int64_t(s);
}

}  // namespace

void render(uint8_t *bgr24, int32_t stride, int32_t x, int32_t y, int32_t width, int32_t height) {
  auto &e = engine();
  if (!bgr24 || !currentLayer()) return;
  const auto &view = e.view;
  if (view.viewWidth <= 0 || view.viewHeight <= 0) return;

  // Clip to the document: a negative start becomes 0 (the size is kept),
  // what reaches past the far edge is cut.
  int64_t ax = std::max<int32_t>(x, 0), ay = std::max<int32_t>(y, 0);
  int64_t aw = width, ah = height;
  if (ax + aw > e.doc.width) aw = e.doc.width - ax;
  if (ay + ah > e.doc.height) ah = e.doc.height - ay;
  if (aw <= 0 || ah <= 0) return;
  Area area{int32_t(ax), int32_t(ay), int32_t(aw), int32_t(ah), 0, 0};

  Frame f;
  f.list = buildDisplayList();
  f.ao = e.layers.alphaLayerOpacity;
  f.kernels = &blend::batchKernels();
  f.docStride = size_t(e.doc.stride);
  f.docWidth = e.doc.width;
  const LayerSlot &trace = e.layers.slots[0];
  f.trace = (view.tracing && isDocumentSized(trace)) ? trace.px() : nullptr;
  const bool tint = view.maskDisplay && e.mask.enabled && e.mask.plane.size() >= e.doc.pixelCount();
  f.maskPlane = tint ? e.mask.plane.data() : nullptr;
  f.fullStrength = e.mask.fullStrength != 0;
  for (int k = 0; k < 3; ++k) {
    f.colour1[k] = uint32_t(e.mask.colour1[k]);
    f.colour2[k] = uint32_t(e.mask.colour2[k]);
  }

  const float m = float(view.magnification), r = view.reduction;
  if (m == r) {
    area.outWidth = limited(area.width, view.viewWidth);
    area.outHeight = limited(area.height, view.viewHeight);
    renderOneToOne(f, area, bgr24, stride);
  } else if (m > r) {
    if (view.magnification <= 0) return;  // no whole-number enlargement to make
    const int64_t mag = view.magnification;
    area.outWidth = limited(mag * area.width, view.viewWidth);
    area.outHeight = limited(mag * area.height, view.viewHeight);
    renderMagnified(f, area, mag, bgr24, stride);
  } else if (m < r) {
    if (!(r > 0.0f)) return;
    area.outWidth = reducedSize(area.width, r, view.viewWidth);
    area.outHeight = reducedSize(area.height, r, view.viewHeight);
    renderReduced(f, area, r, bgr24, stride);
  }
  // A NaN reduction compares false either way: nothing is drawn.
}

}  // namespace mur
