#include "core/last_error.h"

#include <cstring>

#include "core/engine_state.h"

namespace mur {

void setLastError(const char *text) noexcept {
  char *buf = engine().lastError;
  const size_t cap = sizeof(engine().lastError) - 1;
  size_t n = text ? strnlen(text, cap) : 0;
  if (n) std::memmove(buf, text, n);
  std::memset(buf + n, 0, cap + 1 - n);
}

const char *lastError() noexcept { return engine().lastError; }

}  // namespace mur
