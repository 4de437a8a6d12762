// The name table of the own filters and the two entries that fill the
// context and run one.
#include <cstring>

#include "imaging/own_filters.h"
#include "imaging/own_filters/filters.h"
#include "core/engine_state.h"
#include "imaging/work_buffers.h"

namespace mur {
namespace {

// The context is passed by reference because filters also write to it, as the sweeps do with
// inPlace.
struct NamedFilter {
  const char *name;
  void (*run)(FilterContext &);
};

// Names are matched byte for byte, case and spaces included, so changing one breaks callers that
// pass the old text. The order of entries has no effect while the names stay distinct.
constexpr NamedFilter kFilters[] = {
    {"Anti Alias", own_filters::antiAlias},
    {"Adaptive Blur", own_filters::adaptiveBlur},
    {"Line Art Cleaner", own_filters::lineArtCleaner},
    {"Basic Threshold", own_filters::basicThreshold},
    {"Adjust Lab", own_filters::adjustLab},
    {"Detail Blur", own_filters::detailBlur},
    {"Value Blur", own_filters::valueBlur},
    {"Noise Reduction", own_filters::noiseReduction},
    {"Noise Reduction RGB", own_filters::noiseReductionRGB},
    {"Hyper Contrast", own_filters::hyperContrast},
    {"Bas Relief", own_filters::basRelief},
    {"Grayscale", own_filters::grayscale},
    {"Invert", own_filters::invert},
    {"Vignette", own_filters::vignette},
    {"Channel", own_filters::channel},
    {"Reflection", own_filters::reflection},
    {"Fader", own_filters::fader},
    {"Borderize", own_filters::borderize},
    {"Clamp", own_filters::clamp},
    {"Mask Detail", own_filters::maskDetail},
};

// Nothing is clamped here: 250 gives 0.25, and 1500 gives 1.5.
constexpr double kLevelScale = 0.001;
constexpr double kTintScale = 0.00392156862745098;

// Filled by position from a braced list, so a reordered field here must be reordered there too.
struct Parameters {
  uint8_t inPlace;
  int32_t levels[6];
  int32_t option1, option2;
  uint8_t switches[6];
  int32_t tint[3];
};

// Fills the whole context, copies the source into the destination unless
// in place, and runs the filter.
void applyToBuffers(uint8_t *source, uint8_t *destination, int32_t width, int32_t height, const char *name,
                    const Parameters &p) {
  FilterContext &f = g_filterContext;
  f.source = source;
  f.destination = destination;
  f.width = width;
  f.height = height;
  f.stride = 4 * width;
  double *levels[6] = {&f.level1, &f.level2, &f.level3, &f.level4, &f.level5, &f.level6};
  for (int i = 0; i < 6; ++i) *levels[i] = p.levels[i] * kLevelScale;
  f.option1 = p.option1;
  f.option2 = p.option2;
  uint8_t *switches[6] = {&f.switch1, &f.switch2, &f.switch3, &f.switch4, &f.switch5, &f.switch6};
  for (int i = 0; i < 6; ++i) *switches[i] = p.switches[i];
  for (int i = 0; i < 3; ++i) f.tint[i] = p.tint[i] * kTintScale;
  f.inPlace = p.inPlace;
  // Many filters leave pixels or channels unwritten, such as the outermost rows or the alpha, and
  // these keep what this copy put there. The sweeps also depend on it, since they read only the
  // destination. With inPlace set, the destination already holds the input.
  if (p.inPlace == 0 && source != destination) std::memcpy(destination, source, size_t(width) * size_t(height) * 4);
  // Comes last because the filter reads the global context. With an unknown name the destination
  // just keeps the copy.
  ApplyNamedFilter(name);
}

// A buffer the filters can index: at least one pixel, at most 2^31 - 1 bytes.
bool usableSize(int32_t width, int32_t height) {
  // Multiplies in 64 bits, as 32 would overflow near the limit: 23170 x 23170 takes 2147395600
  // bytes and passes, 23171 x 23171 does not.
  return width > 0 && height > 0 && int64_t(width) * int64_t(height) * 4 <= INT32_MAX;
}

}  // namespace

// Runs on the context as it stands, so a direct call reuses the last buffers and levels, including
// changes a filter made. The result 1 means the name was found; the filter may still have returned
// early, as "Vignette" does when an allocation fails.
int32_t ApplyNamedFilter(const char *name) {
  if (!name) return 0;
  for (const NamedFilter &filter : kFilters)
    if (std::strcmp(filter.name, name) == 0) {
      filter.run(g_filterContext);
      return 1;
    }
  return 0;
}

int32_t ApplyNamedFilterToWorkBuffers(const char *name, uint8_t inPlace, int32_t level1, int32_t level2,
                                      int32_t level3, int32_t level4, int32_t level5, int32_t level6,
                                      int32_t option1, int32_t option2, uint8_t switch1, uint8_t switch2,
                                      uint8_t switch3, uint8_t switch4, uint8_t switch5, uint8_t switch6,
                                      int32_t red, int32_t green, int32_t blue) {
  uint8_t *source = workBuffer(WorkBuffer::Source32), *destination = workBuffer(WorkBuffer::Dest32);
  if (!source || !destination) return 0;
  const auto &doc = engine().doc;
  // Repeats the callee's check because that one returns nothing, and the caller here needs the 0.
  if (!usableSize(doc.width, doc.height)) return 0;
  ApplyNamedFilterToBuffers(source, destination, doc.width, doc.height, name, inPlace, level1, level2, level3, level4,
                            level5, level6, option1, option2, switch1, switch2, switch3, switch4, switch5, switch6,
                            red, green, blue);
  return 1;
}

// Both buffers must hold width x height x 4 bytes without row padding. The source is not
// read-only: "Line Art Cleaner" overwrites it with the thresholded image. Calls must not overlap
// in time, as they share one context.
void ApplyNamedFilterToBuffers(uint8_t *source, uint8_t *destination, int32_t width, int32_t height,
                               const char *name, uint8_t inPlace, int32_t level1, int32_t level2, int32_t level3,
                               int32_t level4, int32_t level5, int32_t level6, int32_t option1, int32_t option2,
                               uint8_t switch1, uint8_t switch2, uint8_t switch3, uint8_t switch4, uint8_t switch5,
                               uint8_t switch6, int32_t red, int32_t green, int32_t blue) {
  if (!source || !destination || !usableSize(width, height)) return;
  applyToBuffers(source, destination, width, height, name,
                 {inPlace,
                  {level1, level2, level3, level4, level5, level6},
                  option1,
                  option2,
                  {switch1, switch2, switch3, switch4, switch5, switch6},
                  {red, green, blue}});
}

}  // namespace mur
