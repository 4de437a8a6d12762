/*
 * Wraps malloc and free with counters that let a chosen allocation be refused.
 */
#include "core/alloc.h"

#include <cstdlib>

namespace mur {
namespace {
long g_count = 0;
long g_failAt = 0;  // allocation number that fails; 0 = none
size_t g_largest = 0;
}  // namespace

void *allocateBytes(size_t bytes) noexcept {
  ++g_count;
  if (bytes > g_largest) g_largest = bytes;
  // Equality makes the refusal strike once; later counts have passed g_failAt.
  if (g_failAt != 0 && g_count == g_failAt) return nullptr;
  // malloc(0) may return null, which would look like a failure.
  return std::malloc(bytes ? bytes : 1);
}

void releaseBytes(void *block) noexcept { std::free(block); }

namespace alloc_seam {
void failAllocation(long n) noexcept { g_failAt = n > 0 ? g_count + n : 0; }
long allocationCount() noexcept { return g_count; }
void resetLargestRequest() noexcept { g_largest = 0; }
size_t largestRequest() noexcept { return g_largest; }
}  // namespace alloc_seam

}  // namespace mur
