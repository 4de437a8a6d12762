// The dab's inner loop: one walk over the covered shape samples, shared by
// colour and mask dabs, and one compositing rule per mix type, chosen once
// per dab from a table of instantiations.
#include <algorithm>

#include "brush/dab_context.h"
#include "brush/dab_coverage.h"
#include "brush/dab_normal_rows.h"
#include "brush/mix_channels.h"
#include "brush/mix_targets.h"
#include "core/numeric.h"
#include "core/parallel.h"
#include "core/random.h"

namespace mur {
namespace {

using mix::clamp16;
using mix::covered;
using mix::greyLevel;
using mix::Target;
using mix::TargetKind;

// Per-row positions in the per-pixel variation tables; -1 is unset.
struct TablePositions {
  int64_t colour = -1, lum = -1;

  // Re-drawn at a row start when unset or too near the table's end; the
  // colour table draws first.
  void rowStart(const DabContext &c) {
    if (c.colourTable && (colour < 0 || colour + c.scaled >= int64_t(c.colourTableLength) - 1))
      colour = nextRandom() % c.tablePick;
    if (c.lumTable && (lum < 0 || lum + c.scaled >= int64_t(c.lumTableLength) - 1))
      lum = nextRandom() % c.tablePick;
  }
  // The per-pixel colour shift k, same on every channel it touches.
  int64_t colourShift(const DabContext &c) {
    const int64_t v = c.colourVary;
    return ((v & ~int64_t(1)) - 2 * (c.colourTable[colour++] % v)) * 128;
  }
  // The luminance pull of channels toward white (f above a half) or black.
  void pullLuminance(const DabContext &c, uint32_t *ch, int count) {
    const int64_t u = c.lumVary;
    const double f = double(128 - u / 2 + c.lumTable[lum++] % u) / 256.0;
    if (f > 0.5) {
      const double t = 2.0 * (f - 0.5);
      for (int k = 0; k < count; ++k) ch[k] = truncToU16(double(65535 - ch[k]) * t + double(ch[k]));
    } else {
      const double t = 2.0 * (0.5 - f);
      for (int k = 0; k < count; ++k) ch[k] = truncToU16(double(ch[k]) - double(ch[k]) * t);
    }
  }
};

// Walks the dab row by row: rowStart() at each row, then pixel(document
// index, coverage, shape column, shape row) for each pixel with coverage.
template <bool kMaskDab, class RowStart, class Pixel>
inline void walkDab(const DabContext &c, RowStart &&rowStart, Pixel &&pixel) {
  RowCoverage row;
  const int32_t count = c.right - c.left;
  for (int32_t y = c.top, j = c.firstRow; y < c.bottom; ++y, ++j) {
    rowStart();
    const size_t rowBase = size_t(y) * size_t(c.docWidth);
    rowCoverage(c, kMaskDab, c.map[j], rowBase, count, row);
    const size_t first = rowBase + size_t(c.left);
    for (int32_t i = 0; i < count; ++i)
      if (row.a[i]) pixel(first + size_t(i), row.a[i], size_t(row.sy[i]), size_t(row.sx[i]));
  }
}

// ---- Compositing ----

// Mix types 33 and below: unpremultiplied source-over (Normal or Multiply),
// the straight blend of blended Normal paint, and the erasing alpha.
template <bool kNormal>
struct LowRule {
  [[gnu::always_inline]] static void composite(const DabContext &ctx, bool blending, uint32_t a, const uint32_t *c, uint32_t *d,
                        uint32_t *o, uint32_t &oA) {
    const uint32_t A = c[3], dA = d[3];
    if (dA == 0) {
      o[0] = c[0], o[1] = c[1], o[2] = c[2];
      oA = (a * A) >> 16;
    } else if (blending && kNormal) {
      oA = covered(dA, A, a);
      for (int k = 0; k < 3; ++k) o[k] = A == 0 ? d[k] : covered(d[k], c[k], a);
    } else if (ctx.erase) {
      oA = ((65535 - a) * dA) >> 16;
    } else {
      const uint32_t sa = A == 65535 ? a : mix::div65535(a * A);
      oA = mix::div65535((65535 - dA) * sa) + dA;
      const mix::ScaleDivisor byAlpha(oA);
      for (int k = 0; k < 3; ++k) {
        const uint32_t pd = (d[k] * dA) >> 16, ps = (sa * c[k]) >> 16;
        uint32_t sum = mix::div65535((65535 - sa) * pd);
        sum += kNormal ? ps : mix::div65535((65535 - dA) * ps) + mix::div65535(pd * ps);
        // The sum is a weighted mean of channels and stays within 65535.
        o[k] = std::min<uint32_t>(byAlpha.scaledQuotient(std::min<uint32_t>(sum, 65535)), 65535);
      }
    }
  }
};

// Mix types above 33: the destination is first pulled toward the dab colour
// where it is part transparent, then the target mixed by the mix value is
// laid over it by the coverage.
template <class T>
struct HighRule {
  [[gnu::always_inline]] static void composite(const DabContext &ctx, bool, uint32_t a, const uint32_t *c, uint32_t *d, uint32_t *o,
                        uint32_t &oA) {
    const uint32_t dA = d[3];
    if (dA == 0) {
      d[0] = c[0], d[1] = c[1], d[2] = c[2];
    } else if (dA < 65535) {
      const uint32_t q = std::min<uint32_t>(3 * (((65535 - dA) * a) >> 16), 65535);
      for (int k = 0; k < 3; ++k) d[k] = (((65535 - q) * d[k] >> 8) + ((q * c[k]) >> 8)) >> 8;
    }
    uint32_t base = ctx.erase ? 0 : c[3];
    Target t;
    T::target(ctx, d, c, t);
    uint32_t xp[3];
    if constexpr (T::kGrey) {
      base = greyLevel(c);
      d[0] = d[1] = d[2] = 32767;
    }
    for (int k = 0; k < 3; ++k) {
      switch (t.kind) {
        case TargetKind::Mixed: xp[k] = mix::withMixValue(c[k], t.x[k], ctx.mixValue, ctx.mixComplement); break;
        case TargetKind::Keep: xp[k] = d[k]; break;
        case TargetKind::Unmixed: xp[k] = t.x[k]; break;
      }
    }
    if (t.kind == TargetKind::Keep) base = dA;
    if (a < 65535) {
      for (int k = 0; k < 3; ++k) o[k] = std::min<uint32_t>(covered(d[k], xp[k], a) + 1, 65535);
      oA = covered(dA, base, a);
    } else {
      o[0] = xp[0], o[1] = xp[1], o[2] = xp[2];
      oA = base;
    }
  }
};

// The dab colour at one pixel: from the blend buffer (blending on) or the
// dab colour, with the per-pixel variations and the primary colour.
inline void pixelColour(const DabContext &ctx, TablePositions &tables, const uint16_t *blendPixel, uint32_t &a,
                        uint32_t *c) {
  if (blendPixel) {
    c[0] = blendPixel[0], c[1] = blendPixel[1], c[2] = blendPixel[2], c[3] = blendPixel[3];
    if (ctx.imageBrush && c[3] < 65535) {
      a = std::max<uint32_t>((a * c[3]) >> 16, 1);
      c[3] = 65535;
    }
    if (ctx.colourTable) {
      const int64_t k = tables.colourShift(ctx);
      for (int i = 0; i < 3; ++i) c[i] = clamp16(int64_t(c[i]) + k);
    }
    if (ctx.lumTable) tables.pullLuminance(ctx, c, 3);
    if (ctx.primary != 0)
      for (int i = 0; i < 4; ++i) c[i] = mix::weighted256(c[i], ctx.colour[i], ctx.primary, ctx.primaryComplement);
  } else {
    for (int i = 0; i < 4; ++i) c[i] = ctx.colour[i];
    if (ctx.colourTable) {
      const int64_t k = tables.colourShift(ctx);
      for (int i = 0; i < 4; ++i) c[i] = clamp16(int64_t(c[i]) + k);
    }
    if (ctx.lumTable) tables.pullLuminance(ctx, c, 3);
  }
}

// What the blend buffer carries forward: the destination as composited and
// the dab colour, weighted by the blend strength.
inline void remixInto(const DabContext &ctx, uint16_t *b, const uint32_t *d, const uint32_t *c) {
  const int32_t s = ctx.blendStrength, sc = ctx.blendComplement;
  if (c[3] == 0) {
    b[0] = uint16_t(d[0]), b[1] = uint16_t(d[1]), b[2] = uint16_t(d[2]);
    b[3] = uint16_t(clamp16((int64_t(sc) * d[3]) >> 8));
  } else if (d[3] == 0) {
    b[0] = uint16_t(c[0]), b[1] = uint16_t(c[1]), b[2] = uint16_t(c[2]);
    b[3] = uint16_t(clamp16((int64_t(s) * c[3]) >> 8));
  } else {
    for (int k = 0; k < 3; ++k) b[k] = uint16_t(std::min<uint32_t>(mix::weighted256(d[k], c[k], s, sc) + 1, 65535));
    b[3] = uint16_t(mix::weighted256(d[3], c[3], s, sc));
  }
}

inline void writePixel(const DabContext &ctx, uint16_t *p, uint32_t dA, const uint32_t *o, uint32_t oA) {
  if (ctx.erase) {
    if (!ctx.blobLocked) p[3] = uint16_t(oA);
    else if (dA > 8191) p[3] = uint16_t(std::max<uint32_t>(oA, 9215));
    return;
  }
  if (!ctx.colourLocked) p[0] = uint16_t(o[0]), p[1] = uint16_t(o[1]), p[2] = uint16_t(o[2]);
  if (ctx.writeAlpha && (!ctx.blobLocked || (dA > 8191 && oA > 8191)))
    p[3] = uint16_t(ctx.alphaLevel > 0 ? ctx.alphaLevel : oA);
}

// The colour rows of one rule. Without blending or per-pixel variation the
// dab colour is the same for every pixel and is taken once.
template <class Rule, bool kBlending, bool kVarying>
void paintColourRowsWith(DabContext &ctx) {
  TablePositions tables;
  walkDab<false>(
      ctx, [&] { tables.rowStart(ctx); },
      [&](size_t at, uint32_t a, size_t ty, size_t sx) {
        uint16_t *blendPixel = kBlending ? ctx.blend + ty * size_t(ctx.blendStride) + 4 * sx : nullptr;
        uint32_t c[4] = {ctx.colour[0], ctx.colour[1], ctx.colour[2], ctx.colour[3]};
        if (kBlending || kVarying) pixelColour(ctx, tables, blendPixel, a, c);
        uint16_t *p = ctx.dst + 4 * at;
        uint32_t d[4] = {p[0], p[1], p[2], p[3]}, o[3] = {0, 0, 0}, oA = 0;
        Rule::composite(ctx, kBlending, a, c, d, o, oA);
        if (kBlending && ctx.remix) remixInto(ctx, blendPixel, d, c);
        writePixel(ctx, p, d[3], o, oA);
      });
}

// The common dab: one colour painted Normal with nothing else to look at per
// pixel, a row at a time.
// Its rows draw no random numbers and read no blend buffer, so a large dab
// runs in bands on every core.
void paintPlainNormalRows(DabContext &ctx) {
  const int32_t count = ctx.right - ctx.left;
  parallel::forRows(ctx.bottom - ctx.top, count, [&](int64_t first, int64_t last) {
    RowCoverage row;
    for (int64_t k = first; k < last; ++k) {
      const int32_t y = ctx.top + int32_t(k), j = ctx.firstRow + int32_t(k);
      const size_t rowBase = size_t(y) * size_t(ctx.docWidth);
      rowCoverage(ctx, false, ctx.map[j], rowBase, count, row);
      paintNormalRow(row.a, ctx.dst + 4 * (rowBase + size_t(ctx.left)), count, ctx.colour, ctx.writeAlpha);
    }
  });
}

bool isPlainNormal(const DabContext &ctx) {
  return ctx.mixType == 32 && !ctx.blend && !ctx.colourTable && !ctx.lumTable && !ctx.erase && !ctx.colourLocked &&
         !ctx.blobLocked && ctx.alphaLevel == 0;
}

template <class Rule>
void paintColourRows(DabContext &ctx) {
  const bool varying = ctx.colourTable || ctx.lumTable;
  if (ctx.blend) {
    paintColourRowsWith<Rule, true, true>(ctx);
  } else if (varying) {
    paintColourRowsWith<Rule, false, true>(ctx);
  } else {
    paintColourRowsWith<Rule, false, false>(ctx);
  }
}

using RowPainter = void (*)(DabContext &);

// The compositing rule of each mix type.
RowPainter painterFor(int32_t type) {
  if (type <= 33) return type == 32 ? paintColourRows<LowRule<true>> : paintColourRows<LowRule<false>>;
  return mix::visitTarget(type, []<class T>() -> RowPainter { return paintColourRows<HighRule<T>>; });
}

}  // namespace

void paintDabRows(DabContext &ctx) {
  if (isPlainNormal(ctx))
    paintPlainNormalRows(ctx);
  else
    painterFor(ctx.mixType)(ctx);
}

void paintMaskDabRows(DabContext &ctx, uint32_t value) {
  TablePositions tables;
  const bool blending = ctx.blend != nullptr;
  walkDab<true>(
      ctx, [&] { tables.rowStart(ctx); },
      [&](size_t at, uint32_t a, size_t ty, size_t sx) {
        uint16_t *blendValue = blending ? ctx.blend + ty * size_t(ctx.blendStride) + sx : nullptr;
        uint32_t c = blending ? *blendValue : value;
        if (ctx.colourTable) c = clamp16(int64_t(c) + tables.colourShift(ctx));
        if (ctx.lumTable) tables.pullLuminance(ctx, &c, 1);
        if (blending && ctx.primary != 0) c = mix::weighted256(c, value, ctx.primary, ctx.primaryComplement);
        const uint32_t k = ctx.dst[at];
        ctx.dst[at] = uint16_t(covered(k, c, a));
        if (blending && ctx.remix)
          *blendValue = uint16_t(std::min<uint32_t>(mix::weighted256(k, c, ctx.blendStrength, ctx.blendComplement) + 1, 65535));
      });
}

}  // namespace mur
