#include "outside/deflate.h"

#include <zlib.h>

#include <algorithm>
#include <new>

namespace mur {

int32_t deflateLevel(int32_t setting) { return std::clamp(setting, int32_t(Z_DEFAULT_COMPRESSION), int32_t(9)); }

size_t deflateBuffer(const uint8_t *src, size_t size, uint8_t *dst, size_t capacity, int32_t setting) {
  if (!src || !dst || capacity == 0) return 0;
  uLongf written = capacity;
  const int rc = compress2(dst, &written, src, uLong(size), deflateLevel(setting));
  if (rc == Z_MEM_ERROR) throw std::bad_alloc();
  return rc == Z_OK ? size_t(written) : 0;
}

size_t inflateBuffer(const uint8_t *src, size_t length, uint8_t *dst, size_t capacity) {
  if (!src || !dst || length == 0 || capacity == 0) return 0;
  uLongf written = capacity;
  // Z_OK only when the stream ended within capacity; a full destination
  // before the end is Z_BUF_ERROR, a bad or cut stream Z_DATA_ERROR/Z_BUF_ERROR.
  const int rc = uncompress(dst, &written, src, uLong(length));
  if (rc == Z_MEM_ERROR) throw std::bad_alloc();
  return rc == Z_OK ? size_t(written) : 0;
}

}  // namespace mur
