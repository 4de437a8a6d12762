// One call of the effects menu: the host's arguments, the values derived
// from them once on entry, and the steps every effect is made of.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "core/alloc.h"
#include "outside/image_view.h"

namespace mur::catalogue {

// The host's settings, as passed.
struct EffectArgs {
  const char *name = nullptr;
  int32_t seed = 0;
  int32_t amount[6] = {};
  int32_t option1 = 0, option2 = 0;
  int32_t switches[6] = {};
  int32_t red = 0, green = 0, blue = 0;
  const char *path = nullptr;
};

class Effect {
 public:
  Effect(const EffectArgs &args, uint8_t *src32, uint8_t *dst32);

  const EffectArgs &args;
  float p[6];           // amount x 0.1 in single precision: p[0] is p1
  uint32_t colourWord;  // red + green x 256 + blue x 65536
  int32_t w, h;         // the document's size
  uint8_t *src32, *dst32;
  uint8_t *src24 = nullptr, *dst24 = nullptr;  // after take24

  // trunc(x) as a 32-bit setting, saturating (NaN gives 0).
  static int32_t trunc32(double x);

  // The low byte of switch n (1-6), as most effects test it.
  uint8_t switchByte(int n) const { return uint8_t(args.switches[n - 1]); }
  bool switchIs1(int n) const { return args.switches[n - 1] == 1; }

  ImageView view32(uint8_t *b) const { return packedView(b, w, h, 4); }
  ImageView view24(uint8_t *b) const { return packedView(b, w, h, 3); }

  // The shared steps.
  void refresh();  // src32 from the current layer
  void reload();   // the same, as a direct get
  // The RGB24 buffers: the source (from the current layer), and the
  // destination too when both; false when one cannot be had.
  bool take24(bool both);
  // The buffer into the current layer within the selection mask, alpha
  // lock respected; clipped to the document.
  void commit(const uint8_t *rgba32);
  // The RGB24 buffer's colour into the current layer within the mask.
  void commit24(const uint8_t *rgb24);
  void pre(uint8_t *rgba32);
  void post(uint8_t *rgba32);
  void weigh(uint8_t *rgba32);
  // The buffer merged into the current layer by blend mode and opacity;
  // into a layer of another size, where the two overlap.
  void merge(const uint8_t *rgba32, int32_t mode, int32_t opacity);
  // A script effect of the image-script library on a w x h buffer: the
  // effect number, its (slot, value) pairs in order, and whether red and
  // blue are exchanged around it. True when it ran.
  bool script(int32_t number, bool swapped, std::initializer_list<std::pair<int32_t, int32_t>> slots,
              uint8_t *rgba32);
  // The same on a packed width x height buffer.
  bool scriptOn(int32_t number, bool swapped, std::initializer_list<std::pair<int32_t, int32_t>> slots,
                uint8_t *rgba32, int32_t width, int32_t height);
  // Asks the host whether to stop, as long as nothing has been written to
  // the layer yet: true when the effect should end here, leaving everything
  // as it was. Every commit and merge asks before its first write.
  bool stopHere();
  bool stopped() const { return stopped_; }

  // A temporary block released when the call ends; null when it cannot be
  // had (the effect then does nothing).
  uint8_t *temporary(size_t bytes);
  uint8_t *plane() { return temporary(size_t(w) * size_t(h)); }
  ImageView planeView(uint8_t *b) const { return packedView(b, w, h, 1); }
  // The plane into red, green and blue of an RGB24 buffer.
  bool greyToRGB24(const uint8_t *plane, uint8_t *rgb24) const;

 private:
  static constexpr int kTemporaries = 7;
  Buffer<uint8_t> temps_[kTemporaries];
  int used_ = 0;
  bool written_ = false, stopped_ = false;
};

using EffectFn = void (*)(Effect &);

}  // namespace mur::catalogue
