/*
 * Maps effect numbers to the functions that carry them out and to the slots they read, and does
 * the rotation effect itself. A caller finds a row with findEffect, looks up fallbacks and limits
 * with findSlot, and calls apply with an array of values indexed by slot number; nothing here
 * fills in or limits those values. Both lookups return pointers into a constant table, so they
 * stay valid and must not be freed. The rotation copies the image, then parallel row workers read
 * the copy and write the original, using integer arithmetic from a sine table built at compile
 * time.
 */
#include "outside/script_effects.h"

#include <array>
#include <cstring>

#include "core/alloc.h"
#include "core/parallel.h"
#include "outside/script_distortions.h"
#include "outside/script_filters.h"
#include "outside/script_gen/generators.h"

namespace mur::isl {
namespace {

constexpr int64_t kOne = 65536;  // 16.16 fixed point

// sin(d degrees) x 65536, rounded, for d = 0..90; made by the compiler from
// a Taylor series, so no run-time library can change a bit of it.
constexpr std::array<int32_t, 91> makeSines() {
  std::array<int32_t, 91> table{};
  constexpr double kPi = 3.14159265358979323846;
  for (int d = 0; d <= 90; ++d) {
    const double x = d * kPi / 180.0;
    double term = x, sum = x;
    for (int k = 1; k < 30; ++k) {
      // Builds each term of the series from the one before, so no power or factorial is computed
      // on its own: k = 1 turns x into -x^3 / 6.
      term *= -x * x / double((2 * k) * (2 * k + 1));
      sum += term;
    }
    // Adding a half before truncating rounds correctly only because no sine in this range is
    // negative.
    table[d] = int32_t(sum * double(kOne) + 0.5);
  }
  // Set outright so that a quarter turn uses exactly one, whatever rounding the series leaves.
  table[90] = int32_t(kOne);
  return table;
}
constexpr std::array<int32_t, 91> kSines = makeSines();
static_assert(kSines[0] == 0 && kSines[30] == 32768 && kSines[90] == 65536);

// Folds the other three quadrants onto the 0..90 table: 150 reads entry 30, and 210 and 330 read
// entry 30 negated. Degrees must already be reduced, since a negative value would index before the
// table.
int64_t sineQ16(int32_t degrees) {  // degrees 0..359
  if (degrees <= 90) return kSines[degrees];
  if (degrees <= 180) return kSines[180 - degrees];
  if (degrees <= 270) return -kSines[degrees - 180];
  return -kSines[360 - degrees];
}

// What the row workers share and only read. src is a copy of the image that dst points to, cosine
// and sine are 16.16, and scale is a percentage that must not be 0. The numbers are 64-bit so that
// products of offset, sine and 100 do not overflow.
struct Rotation {
  const uint8_t *src;
  uint8_t *dst;
  int64_t width, height, cosine, sine, scale;
};

// The source pixel, or transparent black outside.
const uint8_t *texel(const Rotation &r, int64_t x, int64_t y) {
  static const uint8_t kClear[4] = {0, 0, 0, 0};
  if (x < 0 || y < 0 || x >= r.width || y >= r.height) return kClear;
  return r.src + (y * r.width + x) * 4;
}

// Blends the four source pixels around a position given as a 16.16 offset from the centre in half
// pixels.
void samplePixel(const Rotation &r, int64_t sx, int64_t sy, uint8_t *out) {
  // Undoes the half-pixel offset 2x - (width - 1) by adding width - 1 and halving. At width 5, the
  // offset -4 of column 0 becomes position 0.
  const int64_t px = (sx + (r.width - 1) * kOne) >> 1, py = (sy + (r.height - 1) * kOne) >> 1;
  const int64_t x0 = px >> 16, y0 = py >> 16;
  // The shifts round down, so positions left of or above the image work too: -0.25 gives x0 = -1
  // and a fraction of 192/256. The four weights below add up to 65536.
  const uint32_t fx = uint32_t(px >> 8) & 255, fy = uint32_t(py >> 8) & 255;
  const uint32_t w00 = (256 - fx) * (256 - fy), w10 = fx * (256 - fy), w01 = (256 - fx) * fy, w11 = fx * fy;
  const uint8_t *p00, *p10, *p01, *p11;
  // When all four neighbours are inside, their addresses follow from one. Otherwise each goes
  // through texel, so the last row and column never read past the buffer.
  if (x0 >= 0 && y0 >= 0 && x0 + 1 < r.width && y0 + 1 < r.height) {
    p00 = r.src + (y0 * r.width + x0) * 4;
    p10 = p00 + 4;
    p01 = p00 + r.width * 4;
    p11 = p01 + 4;
  } else {
    p00 = texel(r, x0, y0), p10 = texel(r, x0 + 1, y0);
    p01 = texel(r, x0, y0 + 1), p11 = texel(r, x0 + 1, y0 + 1);
  }
  // The weights total 65536, so adding 32768 and shifting by 16 rounds to nearest. The largest
  // sum, 255 x 65536 + 32768, fits 32 bits.
  for (int c = 0; c < 4; ++c)
    out[c] = uint8_t((p00[c] * w00 + p10[c] * w10 + p01[c] * w01 + p11[c] * w11 + 32768) >> 16);
}

// Offsets are in half pixels from the centre (2x + 1 - width), so every
// pixel centre is an integer; the inverse turn brings a destination centre
// back into the source. At 100 percent the source position moves by a
// constant step along a row, the same integers as multiplying out.
void rotateRows(const Rotation &r, int64_t first, int64_t last) {
  for (int64_t y = first; y < last; ++y) {
    const int64_t dy = 2 * y + 1 - r.height, dx0 = 1 - r.width;
    uint8_t *out = r.dst + y * r.width * 4;
    // The source offset for the row's first pixel. With y running down, a 90 degree turn makes the
    // pixel right of the centre read the one below it, which is counter-clockwise on screen.
    int64_t sx = dx0 * r.cosine - dy * r.sine, sy = dx0 * r.sine + dy * r.cosine;
    for (int64_t x = 0; x < r.width; ++x, out += 4) {
      if (r.scale == 100) {
        samplePixel(r, sx, sy, out);
        // Neighbouring columns are 2 apart in half pixels, hence twice the cosine and sine.
        sx += 2 * r.cosine;
        sy += 2 * r.sine;
      } else {
        // At other scales the division truncates, so adding up a rounded step would drift along
        // the row; each pixel is worked out afresh. Multiplying by 100 first keeps the fraction,
        // and a scale of 200 halves the offset.
        const int64_t dx = 2 * x + 1 - r.width;
        samplePixel(r, (dx * r.cosine - dy * r.sine) * 100 / r.scale, (dx * r.sine + dy * r.cosine) * 100 / r.scale,
                    out);
      }
    }
  }
}

bool rotationEffect(uint8_t *rgba, int32_t width, int32_t height, const int32_t values[kEffectSlots]) {
  return rotateRGBA32(rgba, width, height, values[3], values[4]);
}

// For slots the table leaves unlimited; an effect that needs a narrower range has to clamp the
// value itself.
constexpr int32_t kAnyLow = INT32_MIN, kAnyHigh = INT32_MAX;
constexpr int32_t kCounts = 1 << 24, kLengths = 10000;

// Slot kinds of the generators: (slot, fallback, low, high).
constexpr EffectSlot any(int32_t slot, int32_t fallback = 0) { return {slot, fallback, kAnyLow, kAnyHigh}; }
constexpr EffectSlot style(int32_t slot) { return {slot, 12, 0, 17}; }
constexpr EffectSlot count(int32_t slot) { return {slot, 100, 0, kCounts}; }
constexpr EffectSlot length(int32_t slot, int32_t fallback) { return {slot, fallback, 0, kLengths}; }
constexpr EffectSlot percent(int32_t slot, int32_t fallback = 0) { return {slot, fallback, 0, 100}; }
constexpr EffectSlot flag(int32_t slot) { return {slot, 0, 0, 255}; }
constexpr EffectSlot channel(int32_t slot) { return {slot, 255, 0, 255}; }
// Three consecutive slots from one macro, so it counts as three in a row's slotCount: COLOUR(8)
// fills slots 8, 9 and 10.
#define COLOUR(red) channel(red), channel(red + 1), channel(red + 2)

// A row holds the number, the function, its slots and how many slots are written. Slots may stand
// in any order because they are searched by number. When a slot is added or removed, the count at
// the end of the row must change with it or the build stops.
constexpr EffectSpec kEffects[] = {
    {19, edgeEffect, {{3, 128, INT32_MIN, INT32_MAX}, {4, 0, INT32_MIN, INT32_MAX}, {5, 0, INT32_MIN, INT32_MAX}}, 3},
    {23, embossEffect,
     {{3, 128, INT32_MIN, INT32_MAX}, {4, 135, INT32_MIN, INT32_MAX}, {5, 45, INT32_MIN, INT32_MAX},
      {7, 0, INT32_MIN, INT32_MAX}},
     4},
    {25, maximumEffect, {{3, 2, INT32_MIN, INT32_MAX}}, 1},
    {26, minimumEffect, {{3, 2, INT32_MIN, INT32_MAX}}, 1},
    {27, bumpEffect, {{3, 128, INT32_MIN, INT32_MAX}, {4, 26, INT32_MIN, INT32_MAX}, {5, 0, INT32_MIN, INT32_MAX}}, 3},
    {28, colorizeEffect, {{3, 0, INT32_MIN, INT32_MAX}, {4, 128, INT32_MIN, INT32_MAX}, {5, 255, INT32_MIN, INT32_MAX}}, 3},
    {51, rotationEffect, {{3, 0, INT32_MIN, INT32_MAX}, {4, 100, 0, 10000}}, 2},
    // Generators.
    {1, linesEffect,
     {style(14), any(3), count(4), length(5, 100), percent(18), any(6), length(7, 1), percent(17, 100), flag(15),
      flag(16), COLOUR(8)},
     13},
    {43, pointsEffect, {style(12), any(3), count(4), length(5, 2), percent(14), flag(13), COLOUR(6)}, 9},
    {2, circlesEffect,
     {style(14), any(3), count(4), length(5, 20), percent(18), length(7, 1), percent(17), flag(15), flag(16),
      COLOUR(8)},
     12},
    {3, rectanglesEffect,
     {style(14), any(3), count(4), length(5, 20), length(6, 20), percent(18), length(7, 1), percent(17), flag(15),
      flag(16), COLOUR(8)},
     13},
    {4, splinesEffect,
     {style(15), any(3), count(4), {5, 8, 0, 64}, length(7, 40), percent(18), length(8, 1), percent(17), flag(16),
      COLOUR(9)},
     12},
    {37, wormsEffect,
     {style(14), any(3), count(4), length(5, 100), length(6, 200), length(7, 2), percent(16), flag(15), COLOUR(8)},
     11},
    {59, fibersEffect,
     {style(16), any(3), count(4), length(5, 200), percent(6, 10), percent(12), length(7, 1), percent(11),
      COLOUR(8)},
     11},
    {58, treesEffect,
     {style(15), any(3), count(4), {19, 30, 0, 180}, length(5, 40), {6, 6, 0, 10}, length(8, 4), percent(17),
      flag(16), COLOUR(9)},
     12},
    {21, noiseEffect, {style(13), any(3), length(4, 1), length(5, 1), percent(6, 100), flag(14), COLOUR(7)}, 9},
    {20, blobsEffect, {style(13), any(3), count(4), length(5, 20), flag(14), COLOUR(7)}, 8},
    {5, plasmaEffect, {style(11), any(3), {4, 250, 0, 500}, flag(12), COLOUR(5)}, 7},
    {24, sinePlasmaEffect, {style(13), {3, 2, 0, 1000}, {4, 2, 0, 1000}, any(5), any(6), COLOUR(7)}, 8},
    {55, fractalPlasmaEffect, {style(10), any(3), flag(11), COLOUR(4)}, 6},
    {11, perlinEffect, {style(12), any(3), length(4, 32), {5, 4, 0, 1000}, flag(13), COLOUR(6)}, 8},
    {42, patternEffect,
     {style(10), length(3, 16), percent(4, 50), percent(12), {5, 0, 0, 100}, percent(11, 100), any(6), flag(13),
      COLOUR(7)},
     11},
    // The distortions (script_distortions.h).
    {6, twirlEffect, {any(3, 0), any(4, 50), any(5, 25), any(7, 0)}, 4},
    {13, sineDistortionEffect, {any(3, 0), any(4, 0), any(5, 0), any(6, 0), any(7, 0), any(8, 0), any(9, 0)}, 7},
    {16, wavesEffect, {any(3, 100), any(4, 50), any(5, 0), any(6, 0)}, 4},
    {17, dividerEffect, {any(3, 2), any(4, 2)}, 2},
    {18, carpetEffect, {any(3, 32), any(4, 32)}, 2},
    {22, voxelEffect, {any(3, 8)}, 1},
    {39, glassEffect, {any(3, 0), any(4, 300), any(5, 4)}, 3},
    {49, kaleidoscopeEffect, {any(3, 0), any(4, 0), any(5, 6), any(6, 0)}, 4},
    {50, zoomEffect, {any(3, 1), any(4, 0), any(5, 0), any(7, 0)}, 4},
    {52, seamlessEffect, {any(3, 0)}, 1},
    {54, tiltEffect, {any(3, 0), any(4, 0)}, 2},
    {56, scratchEffect, {any(3, 0), any(4, 10), any(5, 40), any(6, 0), any(7, 0), any(9, 0)}, 6},
};
#undef COLOUR

// Each slot count covers exactly the slots written.
constexpr bool slotCountsMatch() {
  // Unwritten entries are zero-filled, so a slot number of 0 marks the end and slot 0 itself
  // cannot be described. A count of 3 with only two slots written fails at i = 2.
  for (const EffectSpec &e : kEffects)
    for (int i = 0; i < kSpecSlots; ++i)
      if ((i < e.slotCount) != (e.slots[i].slot != 0)) return false;
  return true;
}
static_assert(slotCountsMatch());

}  // namespace

const EffectSpec *findEffect(int32_t number) noexcept {
  // The first match wins, so a second row with the same number would never be reached.
  for (const EffectSpec &e : kEffects)
    if (e.number == number) return &e;
  return nullptr;
}

const EffectSlot *findSlot(const EffectSpec &effect, int32_t slot) noexcept {
  for (int i = 0; i < effect.slotCount; ++i)
    if (effect.slots[i].slot == slot) return &effect.slots[i];
  return nullptr;
}

// Checks the settings, copies the image and turns it row by row. Each false return comes before
// the first write, so a refused or failed call leaves the image as it was.
bool rotateRGBA32(uint8_t *rgba, int32_t width, int32_t height, int32_t degrees, int32_t scalePercent) noexcept {
  if (!rgba || width <= 0 || height <= 0 || scalePercent < 0 || scalePercent > 10000) return false;
  // The remainder takes the sign of the dividend, so 360 is added and the remainder taken again:
  // -90 becomes 270.
  const int32_t turn = int32_t((int64_t(degrees) % 360 + 360) % 360);
  // Scale 0 has to leave here, because rotateRows divides by the scale.
  if (scalePercent == 0 || (turn == 0 && scalePercent == 100)) return true;
  const size_t bytes = size_t(width) * size_t(height) * 4;
  Buffer<uint8_t> source;
  if (!source.tryAllocate(bytes)) return false;
  // A destination pixel reads up to four source pixels from elsewhere in the image, which writing
  // in place could already have replaced.
  std::memcpy(source.data(), rgba, bytes);
  // The cosine is the sine 90 degrees further on, wrapped back into range: a turn of 300 looks up
  // 30 and gets one half.
  const Rotation r{source.data(), rgba, width, height, sineQ16((turn + 90) % 360), sineQ16(turn), scalePercent};
  // Each worker writes only its own rows and reads only the copy, so the result does not depend on
  // how the rows are split.
  parallel::forRows(height, width, [&r](int64_t first, int64_t last) { rotateRows(r, first, last); });
  return true;
}

}  // namespace mur::isl
