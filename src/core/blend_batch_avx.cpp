// The eight-lane blend kernels, the one file compiled with -mavx. Only
// 8-lane instantiations may be used here: an inline function that the rest
// of the engine shares, emitted here, would carry AVX code into it.
#include "core/blend_batch.h"

#ifdef __AVX__
namespace mur::blend {

extern constinit const BatchKernels kAvxKernels =
    kernelsOf<lanes::Float8>(std::make_index_sequence<kBlendModeCount>());

}  // namespace mur::blend
#endif
