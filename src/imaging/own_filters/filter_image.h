// The pixel rules every own filter shares, and the loops that drive them.
//
// Reads come from the destination when inPlace is set, else from the
// source; a read outside the buffer is 0 in every channel. Writes go to the
// destination, are dropped outside it, and clamp: integers to 0-255, reals
// to 0-1 and then trunc(value x 255). Grey is (r + g + b) / 3, truncated.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/numeric.h"
#include "core/parallel.h"
#include "imaging/own_filters/filter_context.h"

namespace mur {

struct Pixel {
  int32_t c[4] = {0, 0, 0, 0};  // red, green, blue, alpha
  int32_t grey() const { return (c[0] + c[1] + c[2]) / 3; }
};

inline uint8_t clampByte(int64_t v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); }
inline double clampUnit(double v) { return v < 0.0 ? 0.0 : v > 1.0 ? 1.0 : v; }
inline uint8_t realToByte(double v) { return clampByte(truncToInt(clampUnit(v) * 255.0)); }

class FilterImage {
 public:
  explicit FilterImage(const FilterContext &f)
      : read_(f.inPlace ? f.destination : f.source), write_(f.destination), width_(f.width), height_(f.height) {}

  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  // True when a filter reads what it writes, so its pixel order shows.
  bool readsOwnWrites() const { return read_ == write_; }
  bool contains(int64_t x, int64_t y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  Pixel at(int64_t x, int64_t y) const {
    Pixel p;
    if (!contains(x, y)) return p;
    const uint8_t *s = read_ + index(x, y);
    p.c[0] = s[0], p.c[1] = s[1], p.c[2] = s[2], p.c[3] = s[3];
    return p;
  }
  int32_t grey(int64_t x, int64_t y) const { return at(x, y).grey(); }

  // Integer channels, all four or red, green and blue only.
  void put(int64_t x, int64_t y, const int64_t v[4]) { store(x, y, v, 4); }
  void putRGB(int64_t x, int64_t y, const int64_t v[3]) { store(x, y, v, 3); }
  void putAlpha(int64_t x, int64_t y, int64_t a) {
    if (contains(x, y)) write_[index(x, y) + 3] = clampByte(a);
  }
  // Real channels 0-1.
  void putReal(int64_t x, int64_t y, const double v[4]) {
    if (!contains(x, y)) return;
    uint8_t *d = write_ + index(x, y);
    for (int i = 0; i < 4; ++i) d[i] = realToByte(v[i]);
  }
  // Bytes already in range (the colour models' results).
  void putBytesRGB(int64_t x, int64_t y, uint8_t r, uint8_t g, uint8_t b) {
    if (!contains(x, y)) return;
    uint8_t *d = write_ + index(x, y);
    d[0] = r, d[1] = g, d[2] = b;
  }

 private:
  size_t index(int64_t x, int64_t y) const { return (size_t(y) * size_t(width_) + size_t(x)) * 4; }
  void store(int64_t x, int64_t y, const int64_t *v, int n) {
    if (!contains(x, y)) return;
    uint8_t *d = write_ + index(x, y);
    for (int i = 0; i < n; ++i) d[i] = clampByte(v[i]);
  }

  const uint8_t *read_;
  uint8_t *write_;
  int32_t width_, height_;
};

// fn(x, y) for every pixel, row by row. Each pixel reads and writes only
// itself, so the rows may go to any thread.
template <class Fn>
void forEachPixel(FilterImage &img, Fn &&fn) {
  parallel::forRows(img.height(), img.width(), [&](int64_t first, int64_t last) {
    for (int64_t y = first; y < last; ++y)
      for (int64_t x = 0; x < img.width(); ++x) fn(x, y);
  });
}

// fn(x, y) for y = 1 ... height - 2 and x = 1 ... width - 2 in that order.
// Rows go to other threads only when the filter reads a buffer it does not
// write; reading its own writes, the order is part of the result.
template <class Fn>
void forEachInterior(FilterImage &img, Fn &&fn) {
  const int64_t rows = int64_t(img.height()) - 2, columns = int64_t(img.width()) - 2;
  if (rows <= 0 || columns <= 0) return;
  auto band = [&](int64_t first, int64_t last) {
    for (int64_t y = 1 + first; y < 1 + last; ++y)
      for (int64_t x = 1; x <= columns; ++x) fn(x, y);
  };
  if (img.readsOwnWrites())
    band(0, rows);
  else
    parallel::forRows(rows, columns, band);
}

}  // namespace mur
