/*
 * Fills a byte table from the shared generator, so that equal seed, modulus and length give equal
 * bytes.
 */
#include "core/random.h"

#include "core/last_error.h"

namespace mur {

void makeRandomByteTable(RandomByteTable &table, int32_t modulus, int32_t length) noexcept {
  const int32_t seed = engine().random.seed;
  if (table.bytes && table.length == length && table.modulus == modulus && table.seed == seed) return;
  table.bytes.release();
  // Restarts the shared generator, so later draws elsewhere continue from here; a matching table
  // leaves it untouched.
  seedRandom(uint32_t(seed));
  if (!table.bytes.tryAllocate(size_t(length > 0 ? length : 0))) {
    setLastError("MakeRandArrayByte Excpt");
    return;
  }
  uint8_t *b = table.bytes.data();
  for (int32_t i = 0; i < length; ++i) b[i] = uint8_t(nextRandom() % modulus);
  table.length = length;
  table.modulus = modulus;
  table.seed = seed;
}

}  // namespace mur
