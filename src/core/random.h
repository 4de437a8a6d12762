// The engine's one random generator, shared by jitter, grit and scripts,
// and the two random byte tables rebuilt with every document.
#pragma once

#include <cstdint>

#include "core/engine_state.h"

namespace mur {

inline void seedRandom(uint32_t seed) { engine().random.state = seed; }

// state = state * 214013 + 2531011 (mod 2^32); result 0-32767.
inline int32_t nextRandom() {
  uint32_t &s = engine().random.state;
  s = s * 214013u + 2531011u;
  return int32_t((s >> 16) & 0x7FFF);
}

// Makes the table unless it already matches length, modulus and the current
// seed. A failed allocation leaves "MakeRandArrayByte Excpt"; the record then
// keeps its old length, modulus and seed, so the next request makes it again.
void makeRandomByteTable(RandomByteTable &table, int32_t modulus, int32_t length) noexcept;

}  // namespace mur
