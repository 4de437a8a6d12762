/*
 * Recolours images pixel by pixel and joins separate planes into one image. The in-place
 * operations check their arguments first, then run a small function on each pixel's bytes in row
 * bands; where a result depends on one level alone, a table is built beforehand and only read by
 * the bands. watercolourTint instead works on a smoothed copy and writes its destination at the
 * end, while combineImageChannels hands each given plane to combineChannel in turn.
 */
#include "outside/effects/colour_ops.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <opencv2/imgproc.hpp>

#include "core/parallel.h"
#include "imaging/colour_models.h"
#include "outside/channel_ops.h"
#include "outside/effects/effect_support.h"
#include "outside/opencv_threads.h"

namespace mur::effects {
namespace {

bool colourImage(const ImageView &image) { return image.valid() && image.channels >= 3; }

// Clamping before the half is added keeps the largest sum at 255.5, which still floors to 255, so
// the cast cannot wrap round to 0.
uint8_t roundedByte(double v) { return uint8_t(std::floor(std::clamp(v, 0.0, 255.0) + 0.5)); }

// body(pixel) for every pixel, in row bands.
template <class F>
void eachPixel(const ImageView &image, F &&body) {
  // Bands may run side by side, so a body may write its own pixel but must only read what it
  // captures.
  parallel::forRows(image.height, image.width, [&](int64_t first, int64_t last) {
    for (int64_t y = first; y < last; ++y)
      for (int32_t x = 0; x < image.width; ++x) body(image.at(x, int32_t(y)));
  });
}

}  // namespace

bool adjustTint(const ImageView &image, int32_t hueDegrees, int32_t options) {
  if (!colourImage(image) || options != 0) return false;
  // The remainder keeps the sign of hueDegrees and lies in -359 to 359, so for a hue of 0 to 360
  // one correction each way is enough. A turn of -400 becomes -40, and a hue of 30 then goes to
  // -10 and on to 350.
  const double turn = double(hueDegrees % 360);
  eachPixel(image, [turn](uint8_t *p) {
    double h, s, l;
    RGBToHSL(p[0], p[1], p[2], &h, &s, &l);
    if (s == 0.0) return;  // a grey has no hue to turn
    double shifted = h + turn;
    if (shifted < 0.0) shifted += 360.0;
    if (shifted >= 360.0) shifted -= 360.0;
    HSLToRGB(shifted, s, l, &p[0], &p[1], &p[2]);
  });
  return true;
}

bool duotone(const ImageView &image, uint32_t inkColour, int32_t options) {
  if (!colourImage(image) || options != 0 || inkColour > 0xFFFFFFu) return false;
  uint8_t ramp[3][256];
  for (int k = 0; k < 3; ++k) {
    const int32_t ink = int32_t((inkColour >> (8 * k)) & 0xFFu);
    // Both halves meet at the ink: level 128 gives exactly ink and 255 gives exactly 255. With ink
    // 200, level 64 gives (12800 + 64) / 128 = 100, and level 192 gives 200 + (3520 + 63) / 127 =
    // 228.
    for (int32_t v = 0; v < 256; ++v)
      ramp[k][v] = uint8_t(v <= 128 ? (ink * v + 64) / 128 : ink + ((255 - ink) * (v - 128) + 63) / 127);
  }
  eachPixel(image, [&](uint8_t *p) {
    // The luma has to be taken before the loop overwrites the channels it is computed from.
    const int32_t l = luma(p);
    for (int k = 0; k < 3; ++k) p[k] = ramp[k][l];
  });
  return true;
}

bool adjustColourBalance(const ImageView &image, const BalanceShift &shadows, const BalanceShift &midtones,
                         const BalanceShift &highlights, int32_t lightness, int32_t preserveLuminosity) {
  if (!colourImage(image) || (preserveLuminosity != 0 && preserveLuminosity != 1)) return false;
  const auto pick = [](const BalanceShift &s, int k) {
    return double(std::clamp(k == 0 ? s.cyanRed : k == 1 ? s.magentaGreen : s.yellowBlue, -100, 100));
  };
  uint8_t colour[3][256], light[256];
  const double lift = std::clamp(lightness, -100, 100) * 2.55;
  // The three tonal weights add up to 1 at every level, so equal shifts in all ranges act as one
  // uniform shift. With midtones alone at 100, level 51 has t = 0.2 and weight 0.32, so it rises
  // by 81.6 to 133.
  for (int v = 0; v < 256; ++v) {
    const double t = v / 255.0;
    for (int k = 0; k < 3; ++k)
      colour[k][v] = roundedByte(v + 2.55 * (pick(shadows, k) * (1 - t) * (1 - t) + pick(midtones, k) * 2 * t * (1 - t) +
                                             pick(highlights, k) * t * t));
    light[v] = roundedByte(v + lift);
  }
  eachPixel(image, [&](uint8_t *p) {
    const int32_t before = luma(p);
    for (int k = 0; k < 3; ++k) p[k] = colour[k][p[k]];
    // The luma lost or gained is added equally to the three channels, which keeps their
    // differences except where a channel clamps.
    const int32_t back = preserveLuminosity ? before - luma(p) : 0;
    // Lightness comes after the luma correction, which would otherwise cancel it. clampByte also
    // keeps the index inside the 256 entries.
    for (int k = 0; k < 3; ++k) p[k] = light[clampByte(p[k] + back)];
  });
  return true;
}

bool watercolourTint(const ImageView &src, const ImageView &dst, float strength, int32_t style) {
  if (!sameShape(src, dst) || src.channels < 3 || !std::isfinite(strength) || (style & ~3)) return false;
  // Halving the clamped strength means that even strength 1 goes only half-way to white: a level
  // of 100 ends near 178.
  const uint32_t k = weight16(std::clamp(double(strength), 0.0, 1.0) * 0.5);
  return guarded([&] {
    const cv::Mat in = asMat(src);
    cv::Mat smooth, edges;
    {
      OpenCvThreads threads;
      cv::medianBlur(in, smooth, style & 1 ? 5 : 3);
      if (style & 2) {
        cv::Mat grey(src.height, src.width, CV_8UC1), mean;
        parallel::forRows(src.height, src.width, [&](int64_t first, int64_t last) {
          for (int64_t y = first; y < last; ++y)
            for (int32_t x = 0; x < src.width; ++x) grey.at<uint8_t>(int(y), x) = uint8_t(luma(src.at(x, int32_t(y))));
        });
        // Repeating the border pixels keeps the picture's rim from showing up as an edge. The grey
        // comes from src, not from the median, so detail that was smoothed away still counts.
        cv::blur(grey, mean, cv::Size(3, 3), cv::Point(-1, -1), cv::BORDER_REPLICATE);
        cv::absdiff(grey, mean, edges);
      }
    }
    parallel::forRows(src.height, src.width, [&](int64_t first, int64_t last) {
      for (int64_t y = first; y < last; ++y) {
        uint8_t *row = smooth.ptr<uint8_t>(int(y));
        // edges stays empty unless style bit 1 is set, and the null pointer then skips the
        // darkening.
        const uint8_t *edge = edges.empty() ? nullptr : edges.ptr<uint8_t>(int(y));
        for (int32_t x = 0; x < src.width; ++x)
          for (int c = 0; c < 3; ++c) {
            uint8_t &v = row[size_t(x) * src.channels + c];
            // Whitening goes first so that the edge difference is subtracted in full rather than
            // being diluted by the wash.
            v = mix16(v, 255, k);
            if (edge) v = clampByte(int32_t(v) - edge[x]);
          }
      }
    });
    // This is the first write to dst, after smoothing and mixing have finished. The median ran
    // over alpha too, but the mask selects only the colour channels.
    commitMasked(src, smooth, dst, kColourChannels);
    return true;
  });
}

bool combineImageChannels(const uint8_t *const planes[4], size_t planeRowBytes, const ImageView &dst) {
  // combineChannel takes its row strides as int32_t, so larger ones are refused before the casts
  // below.
  if (!planes || !dst.valid() || planeRowBytes < size_t(dst.width) || planeRowBytes > size_t(INT32_MAX) ||
      dst.rowBytes > size_t(INT32_MAX))
    return false;
  for (int32_t c = 0; c < dst.channels; ++c)
    if (planes[c] && !combineChannel(dst.data, dst.width, dst.height, dst.channels, int32_t(dst.rowBytes), c,
                                     planes[c], int32_t(planeRowBytes)))
      return false;
  return true;
}

}  // namespace mur::effects
