/*
 * Keeps the latest failure text in the engine record, cut to 511 bytes.
 */
#include "core/last_error.h"

#include <cstring>

#include "core/engine_state.h"

namespace mur {

void setLastError(const char *text) noexcept {
  if (!text) return;
  char *buf = engine().lastError;
  const size_t cap = sizeof(engine().lastError) - 1;
  const size_t n = strnlen(text, cap);
  // memmove, since text may point into this same buffer.
  if (n) std::memmove(buf, text, n);
  std::memset(buf + n, 0, cap + 1 - n);
}

const char *lastError() noexcept { return engine().lastError; }

}  // namespace mur
