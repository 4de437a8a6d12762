/*
 * Setters store into shared engine state, where dab drawing later reads both the arguments and the
 * values derived from them. Setting the brush size also resets the scaled size and the scale map,
 * so a scaled size has to be set after it. Variation tables are sized from the document's maximum
 * brush size at the time of the call; one too short for a later, larger document goes unused by
 * the dab.
 */
#include "brush/brush_settings.h"

#include <cmath>

#include "core/engine_state.h"
#include "core/numeric.h"
#include "core/random.h"

namespace mur {
namespace {

BrushSettings &settings() { return engine().brush.settings; }

void storeColour(uint16_t (&c)[4], uint32_t r, uint32_t g, uint32_t b) {
  c[0] = uint16_t(r), c[1] = uint16_t(g), c[2] = uint16_t(b), c[3] = 65535;
}

// A strength and the complement 256 - strength, which only a strength above 0 recomputes.
void storeStrength(int32_t &strength, int32_t &complement, int32_t value) {
  strength = value;
  if (value > 0) complement = 256 - value;
}

// A dab wants at least M + scaled + 1 entries for a maximum brush size M. As scaled is at most M,
// 3M is enough from M = 1 on.
int32_t variationTableLength() { return int32_t(uint32_t(engine().doc.maxBrushSize) * 3u); }

}  // namespace

void setColour8(int32_t r, int32_t g, int32_t b) {
  storeColour(settings().colour, (uint32_t(r) & 0xFF) << 8, (uint32_t(g) & 0xFF) << 8, (uint32_t(b) & 0xFF) << 8);
}

void setColour16(int32_t r, int32_t g, int32_t b) {
  storeColour(settings().colour, uint32_t(r) & 0xFFFF, uint32_t(g) & 0xFFFF, uint32_t(b) & 0xFFFF);
}

void setColourBanks(const int32_t (&rgb)[12]) {
  for (int k = 0; k < 4; ++k)
    storeColour(settings().banks[k], (uint32_t(rgb[3 * k]) & 0xFF) << 8, (uint32_t(rgb[3 * k + 1]) & 0xFF) << 8,
                (uint32_t(rgb[3 * k + 2]) & 0xFF) << 8);
}

void setRandomSeed(int32_t seed) {
  engine().random.seed = seed;
  seedRandom(uint32_t(seed));
}

void setBlendStrength(int32_t strength) {
  storeStrength(settings().blendStrength, settings().blendComplement, strength);
}

void setPrimaryColourStrength(int32_t strength) {
  storeStrength(settings().primaryStrength, settings().primaryComplement, strength);
}

// The dab drops coverage where the grit byte exceeds this threshold, so bytes equal to the density
// or above are cut.
void setDensity(int32_t density) { settings().densityThreshold = int32_t(uint32_t(density) - 1u); }

void setOpacity(int32_t percent) {
  settings().opacityPercent = percent;
  // 100 percent gives 128 and 50 gives 64, the factor being in 128ths.
  settings().opacityFactor = truncToInt32(double(percent) * 1.28);
}

void setRotation(int32_t mode, int32_t degrees) {
  BrushSettings &s = settings();
  s.rotateMode = mode;
  s.rotationDegrees = degrees;
  // This value of pi, not a closer one: stored angles must match.
  s.rotationRadians = float(double(degrees) * (1.0 / 180.0) * 3.14159);
  s.rotationSin = float(std::sin(double(s.rotationRadians)));
  s.rotationCos = float(std::cos(double(s.rotationRadians)));
}

void setMixMode(int32_t type, int32_t value) {
  BrushSettings &s = settings();
  s.mixType = type;
  s.mixValue = value;
  s.mixComplement = int32_t(256u - uint32_t(value));
  const double x = (double(value) - 127.0) * (1.0 / 127.0);
  // The shift runs from -16 at value 0 through 0 at 127 to 16 at 254.
  s.mixShift = truncToInt32(x * 16.0);
}

void setBrushSize(int32_t size) {
  BrushSettings &s = settings();
  s.size = s.scaledSize = size;
  // Only the map fill is limited; the stored size stays as given and brushSizeInUse limits it on
  // reading.
  const int32_t n = size < 0 ? 0 : size > kScaleMapSize ? kScaleMapSize : size;
  for (int32_t i = 0; i < n; ++i) s.scaleMap[i] = i;
}

// The map samples the shape at the centre of each of the n equal cells the
// brush size is divided into; entries from n on keep their old values.
void setScaledSize(int32_t n) {
  BrushSettings &s = settings();
  const int32_t size = brushSizeInUse();
  if (n < 1) n = 1;
  // This follows the lower limit so that a size of 0 ends with n = 0 and an untouched map.
  if (n > size) n = size;
  if (n > 999) n = 999;
  s.scaledSize = n;
  const float a = float(size) / float(n);
  // Starting half a cell in, size 100 with n = 4 steps by 25 from 12.5 and stores 12, 37, 62, 87.
  double b = double(a) * 0.5;
  for (int32_t i = 0; i < n; ++i, b += double(a)) s.scaleMap[i] = int32_t(b);
}

void setPixelColourVary(int32_t amount) {
  settings().pixColourVary = amount;
  // An amount of 0 or less keeps the old table, which the dab then ignores.
  if (amount > 0) makeRandomByteTable(settings().pixColourTable, 1000, variationTableLength());
}

void setPixelLuminanceVary(int32_t amount) {
  settings().pixLumVary = amount;
  if (amount > 0) makeRandomByteTable(settings().pixLumTable, 256, variationTableLength());
}

int32_t brushSizeInUse() {
  int32_t n = settings().size;
  const int32_t maxBrush = engine().doc.maxBrushSize;
  if (n > maxBrush) n = maxBrush;
  if (n > kBrushSizeLimit) n = kBrushSizeLimit;
  return n < 0 ? 0 : n;
}

}  // namespace mur
