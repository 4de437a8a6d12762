/*
 * Maps menu names to effects and runs one on the current layer. A name is looked up first in the
 * table, whose letter picks a family, and then in that family's own lookup, which gives the
 * function to run. imageProcess wraps the arguments and the two RGBA32 work buffers in an Effect
 * and hands it to that function, which writes to the layer through the Effect's steps. Both RGBA32
 * buffers must exist before the call, while the RGB24 ones are taken by the effects that need them
 * and released on the way out.
 */
#include "document/catalogue/catalogue.h"

#include <string_view>

#include "document/catalogue/families.h"
#include "core/progress.h"
#include "imaging/work_buffers.h"

namespace mur::catalogue {
namespace {

// The views are built from string literals, so their data ends in a null character; catalogueName
// relies on that when it hands the pointer out as a C string.
struct Entry {
  std::string_view name;
  // Must be a letter that familyEffect handles, and that family must list the very same name;
  // otherwise the name stays on the menu but runs nothing.
  char family;
};

// Every name of the menu, in the order names are matched.
constexpr Entry kCatalogue[] = {
    {"Charcoal", 'C'}, {"Color Pencil", 'C'}, {"Color Pencil 2", 'C'}, {"Crayon", 'C'}, {"Pointillism", 'C'},
    {"Oil Paint", 'E'}, {"Stipple", 'E'}, {"Watercolor and Ink", 'C'}, {"Blur", 'B'}, {"Blur More", 'B'},
    {"Gaussian Blur", 'B'}, {"Motion Blur", 'B'}, {"Radial Blur", 'B'}, {"Zoom Blur", 'B'},
    {"Anti Alias", 'A'}, {"Smart Blur", 'A'}, {"Surface Blur", 'B'}, {"Noise Reduction 2", 'B'},
    {"Adaptive Blur", 'A'}, {"Detail Blur", 'A'}, {"Value Blur", 'A'}, {"Brightness and Contrast", 'D'},
    {"Levels", 'D'}, {"Contrast Mask", 'C'}, {"Hyper Contrast", 'A'}, {"Photo Pop", 'C'},
    {"Photo Detailer", 'C'}, {"Gamma", 'D'}, {"Histogram Equalize", 'D'}, {"Histogram Stretch", 'D'},
    {"Histogram Equalize PHASED OUT", 'D'}, {"Histogram Stretch PHASED OUT", 'D'},
    {"Brightness Histogram Stretch HSL", 'D'}, {"Colorize", 'D'}, {"Adjust Color Balance", 'D'},
    {"Adjust HSL", 'D'}, {"Adjust HSV", 'D'}, {"Adjust Lab", 'A'}, {"Channel", 'A'}, {"Fader", 'A'},
    {"Duotone", 'D'}, {"Grayscale", 'D'}, {"Hyper Saturation", 'D'}, {"Negative", 'D'}, {"Posterize", 'D'},
    {"Solarize", 'D'}, {"Basic Threshold", 'A'}, {"Threshold", 'D'}, {"Line Art Cleaner", 'A'}, {"Clamp", 'A'},
    {"Tint", 'D'}, {"Watercolor Tint", 'D'}, {"Elliptical", 'W'}, {"Lens", 'W'}, {"Marble", 'W'},
    {"Offset", 'W'}, {"Perspective", 'W'}, {"Warp", 'W'}, {"Warp Edge", 'W'}, {"Warp 3 Point", 'W'},
    {"Stretch", 'W'}, {"Stretch Edge", 'W'}, {"Vertical Pivot", 'W'}, {"Horizontal Pivot", 'W'}, {"Skew", 'W'},
    {"Pinch", 'W'}, {"Ripple", 'W'}, {"Spin", 'W'}, {"Spin Wave", 'W'}, {"Wave", 'W'}, {"Wow", 'W'},
    {"Zig Zag", 'W'}, {"Twirl", 'W'}, {"Sine Distortion", 'W'}, {"Kaleidoscope", 'W'},
    {"Mask Generate HSL", 'E'}, {"Mask Detail", 'A'}, {"Patternizer", 'X'}, {"Scratch", 'W'}, {"Waves", 'W'},
    {"Divider", 'W'}, {"Carpet", 'W'}, {"Glass", 'W'}, {"Voxel", 'W'}, {"Zoom", 'W'}, {"Rotate", 'W'},
    {"Horizontal Flip", 'W'}, {"Vertical Flip", 'W'}, {"Tilt", 'W'}, {"Seamless", 'W'},
    {"Noise Reduction", 'A'}, {"Noise Reduction RGB", 'A'}, {"Despeckle", 'B'}, {"Dust and Scratches", 'B'},
    {"Add Gaussian Noise", 'E'}, {"Add Negative Exponential Noise", 'E'}, {"Add Rayleigh Noise", 'E'},
    {"Add Uniform Noise", 'E'}, {"Radiant", 'C'}, {"Radiant 2", 'C'}, {"Halftone", 'E'}, {"Mosaic", 'B'},
    {"Color Noise", 'E'}, {"Hugo Noise", 'E'}, {"Perlin Noise", 'E'}, {"Sharpen", 'E'}, {"Sharpen More", 'E'},
    {"Unsharp Mask", 'E'}, {"Bevel", 'E'}, {"Bas Relief", 'A'}, {"Crackle", 'E'}, {"Drop Shadow", 'C'},
    {"Emboss", 'E'}, {"Fingerprint", 'E'}, {"Frosted Glass", 'W'}, {"Gausy", 'E'}, {"Glow", 'C'},
    {"Glow Inner", 'D'}, {"Glow Outer", 'D'}, {"HDRI", 'D'}, {"Scribble", 'E'}, {"Vignette", 'A'},
    {"Borderize", 'A'}, {"Reflection", 'A'}, {"Edge2", 'E'}, {"Edge3", 'C'}, {"Arithmetic Mean", 'B'},
    {"Geometric Mean", 'B'}, {"Harmonic Mean", 'B'}, {"Maximum2", 'B'}, {"Minimum2", 'B'}, {"Midpoint", 'B'},
    {"Median", 'B'}, {"Deinterlace", 'B'}, {"Edge", 'E'}, {"Bump", 'E'}, {"Emboss2", 'E'}, {"Emboss3", 'C'},
    {"Outliner 1", 'C'}, {"Outliner 2", 'C'}, {"Maximum", 'E'}, {"Minimum", 'E'}, {"Lines", 'G'},
    {"Points", 'G'}, {"Circles", 'G'}, {"Rectangles", 'G'}, {"Splines", 'G'}, {"Worms", 'G'}, {"Fibers", 'G'},
    {"Trees", 'G'}, {"Generate Noise", 'G'}, {"Blobs", 'G'}, {"Plasma", 'G'}, {"Sine Plasma", 'G'},
    {"Fractal Plasma", 'G'}, {"Generate Perlin Noise", 'G'}, {"Pattern", 'G'}, {"Pattern Explorer", 'X'},
    {"Backgrounds Material", 'T'}, {"Backgrounds Nature", 'T'}, {"Backgrounds Surface", 'T'},
    {"Backgrounds Other", 'T'}, {"Backgrounds Utility", 'T'}, {"Texturize Emboss Material", 'T'},
    {"Texturize Emboss Nature", 'T'}, {"Texturize Emboss Surface", 'T'}, {"Texturize Emboss Other", 'T'},
    {"Texturize Emboss Utility", 'T'}, {"Texturize Bump Material", 'T'}, {"Texturize Bump Nature", 'T'},
    {"Texturize Bump Surface", 'T'}, {"Texturize Bump Other", 'T'}, {"Texturize Bump Utility", 'T'},
    {"Displacement Bump Material", 'T'}, {"Displacement Bump Nature", 'T'}, {"Displacement Bump Surface", 'T'},
    {"Displacement Bump Other", 'T'}, {"Displacement Bump Utility", 'T'}, {"Lua Filter", 'T'},
    {"Adobe Compatible Plug-ins", 'T'},
};

// Second half of the lookup. "Median" carries 'B', so blurEffect is asked and returns its median
// window filter; "Glow" carries 'C' while "Glow Inner" carries 'D', so similar names can live in
// different families. A null result means the family has no such effect.
EffectFn familyEffect(char family, std::string_view name) {
  switch (family) {
    case 'A': return ownFilterEffect(name);
    case 'B': return blurEffect(name);
    case 'D': return toneEffect(name);
    case 'E': return libraryEffect(name);
    case 'C': return compositeEffect(name);
    case 'G': return generatorEffect(name);
    case 'X': return patternEffect(name);
    case 'T': return textureEffect(name);
    case 'W': return distortionEffect(name);
    default: return nullptr;  // every family of the table is above: a letter not there runs nothing
  }
}

// The temporaries go with the effect; the RGB24 buffers after every call,
// however it ends.
struct ReleaseRGB24 {
  // Some composite effects free both buffers themselves before they end, so freeing one that is
  // already gone has to stay harmless.
  ~ReleaseRGB24() {
    freeWorkBuffer(WorkBuffer::Source24);
    freeWorkBuffer(WorkBuffer::Dest24);
  }
};

}  // namespace

int32_t catalogueSize() { return int32_t(std::size(kCatalogue)); }

// An index outside the table gives null, so a host can also count up until null. The pointer
// refers to static text and must not be freed.
const char *catalogueName(int32_t index) {
  return index >= 0 && index < catalogueSize() ? kCatalogue[index].name.data() : nullptr;
}

// Asks the same lookup as imageProcess without running anything, so the two agree on which names
// work.
bool effectIsBuilt(const char *name) {
  if (!name) return false;
  for (const Entry &e : kCatalogue)
    if (e.name == name) return familyEffect(e.family, e.name) != nullptr;
  return false;
}

int32_t imageProcess(const EffectArgs &args) {
  uint8_t *src32 = workBuffer(WorkBuffer::Source32), *dst32 = workBuffer(WorkBuffer::Dest32);
  if (!src32 || !dst32) return 0;
  // Declared before the Effect, so it is destroyed after it: the effect's src24 and dst24 pointers
  // do not outlive their buffers. Being a destructor, it also runs when a step throws
  // std::bad_alloc and the stack unwinds.
  ReleaseRGB24 release;
  if (!args.name) return 0;
  for (const Entry &e : kCatalogue) {
    // Compares the text, not the pointers, and case counts. The null test above must come first,
    // since building a view from a null C string is undefined.
    if (e.name != args.name) continue;
    if (EffectFn run = familyEffect(e.family, e.name)) {
      // A stop at this point returns 0 before the effect has begun. A stop noticed later, inside
      // the effect, still returns 1.
      if (progress::stopRequested(0)) return 0;
      Effect effect(args, src32, dst32);
      run(effect);
      // Reports the end only for an effect that was not stopped; the answer is ignored because the
      // work is already done.
      if (!effect.stopped()) progress::stopRequested(1);
      return 1;
    }
    // The name was found but its family runs nothing for it, so the search ends here.
    return 0;
  }
  return 0;
}

}  // namespace mur::catalogue
