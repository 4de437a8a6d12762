// A table of random bytes made from the engine's generator and remade only
// when its length, modulus or the random seed change.
#pragma once

#include <cstdint>

#include "core/alloc.h"

namespace mur {

struct RandomByteTable {
  Buffer<uint8_t> bytes;
  int32_t modulus = 0;
  int32_t seed = 0;
  int32_t length = 0;
};

}  // namespace mur
