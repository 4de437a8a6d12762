// A Lua number as the interpreter writes it (at most 14 significant digits,
// trailing zeros dropped: 3, 0.5, 1e+20), but always with a point, whatever
// the process locale: printf-style conversion would follow LC_NUMERIC.
#pragma once

#include <charconv>
#include <cstddef>

namespace mur::script {

// Writes the terminated text into out; returns its length.
inline size_t formatLuaNumber(double v, char *out, size_t size) {
  if (size == 0) return 0;
  const auto [end, ec] = std::to_chars(out, out + size - 1, v, std::chars_format::general, 14);
  const size_t n = ec == std::errc() ? size_t(end - out) : 0;
  out[n] = '\0';
  return n;
}

constexpr size_t kNumberTextSize = 32;

}  // namespace mur::script
