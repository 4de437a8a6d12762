#include "core/blend_batch.h"

namespace mur::blend {

#ifdef MURLIB_AVX_KERNELS
// In blend_batch_avx.cpp, the one file compiled for AVX.
extern const BatchKernels kAvxKernels;
#endif

namespace {
constexpr BatchKernels kPortable = kernelsOf<lanes::Float4>(std::make_index_sequence<kBlendModeCount>());
}  // namespace

const BatchKernels &portableKernels() { return kPortable; }

const BatchKernels *avxKernels() {
#ifdef MURLIB_AVX_KERNELS
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx")) return &kAvxKernels;  // also checks that the system saves the AVX registers
#endif
  return nullptr;
}

const BatchKernels &batchKernels() {
  const BatchKernels *avx = avxKernels();
  return avx ? *avx : kPortable;
}

}  // namespace mur::blend
