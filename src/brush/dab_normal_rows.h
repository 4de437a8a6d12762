// The common dab row: Normal paint of one colour (no blending, variation,
// erasing, locks or alpha level) over unpremultiplied RGBA64, computed a
// chunk of pixels at a time in plain loops the compiler turns into vector
// code. Same arithmetic as the pixel-by-pixel rule, lane by lane.
#pragma once

#include <cstdint>

namespace mur {

// cov[i] is pixel i's coverage (0: left alone); colour is r, g, b, a.
void paintNormalRow(const uint16_t *cov, uint16_t *dst, int32_t count, const uint32_t *colour, bool writeAlpha);

// The two kernels behind it: two pixels a register (every x86-64), and four
// where the processor has AVX2 (null elsewhere). Tests compare them.
void paintNormalRowPortable(const uint16_t *cov, uint16_t *dst, int32_t count, const uint32_t *colour,
                            bool writeAlpha);
using NormalRowKernel = void (*)(const uint16_t *, uint16_t *, int32_t, const uint32_t *, bool);
NormalRowKernel avx2NormalRowKernel();

}  // namespace mur
