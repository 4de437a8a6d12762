#include "core/rle_codec.h"

#include <algorithm>
#include <cstring>

#include "core/pixel_formats.h"

namespace mur {
namespace {

// One record form: how a run compares values, stores its value and fills
// the values it stands for.
struct RGBAForm {
  static constexpr size_t kValues = 4;  // 16-bit values per item
  static constexpr size_t kRecordBytes = 5;
  // The four high bytes at once, in place.
  static uint64_t key(const uint16_t *p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v & 0xFF00FF00FF00FF00ull;
  }
  static void store(uint8_t *record, uint64_t key) {
    record[1] = uint8_t(key >> 8), record[2] = uint8_t(key >> 24);
    record[3] = uint8_t(key >> 40), record[4] = uint8_t(key >> 56);
  }
  static void fill(uint16_t *dst, size_t count, const uint8_t *record) {
    const uint16_t px[4] = {widen8(record[1]), widen8(record[2]), widen8(record[3]), widen8(record[4])};
    uint64_t v;
    std::memcpy(&v, px, 8);
    for (size_t i = 0; i < count; ++i) std::memcpy(dst + 4 * i, &v, 8);
  }
};

struct MaskForm {
  static constexpr size_t kValues = 1;
  static constexpr size_t kRecordBytes = 2;
  static uint64_t key(const uint16_t *p) { return narrow16(*p); }
  static void store(uint8_t *record, uint64_t key) { record[1] = uint8_t(key); }
  static void fill(uint16_t *dst, size_t count, const uint8_t *record) {
    std::fill_n(dst, count, widen8(record[1]));
  }
};

template <class Form>
uint8_t *putRecord(uint8_t *out, uint32_t run, uint64_t key) {
  out[0] = uint8_t(run);
  Form::store(out, key);
  return out + Form::kRecordBytes;
}

template <class Form>
size_t encodeRow(const uint16_t *src, uint8_t *dst, int32_t n) {
  if (!src || !dst || n <= 0) return 0;
  uint8_t *out = dst;
  uint64_t current = Form::key(src);
  uint32_t run = 1;
  for (size_t i = 1; i < size_t(n); ++i) {
    const uint64_t v = Form::key(src + i * Form::kValues);
    if (v == current && run < 255) {
      ++run;
      continue;
    }
    out = putRecord<Form>(out, run, current);
    current = v;
    run = 1;
  }
  out = putRecord<Form>(out, run, current);
  return size_t(out - dst);
}

template <class Form>
void decodeRow(const uint8_t *src, uint16_t *dst, int32_t n) {
  if (!src || !dst || n <= 0) return;
  const size_t total = size_t(n);
  size_t written = 0;
  // Records of length 0 write nothing; counting records keeps a stream made
  // of them from leading the read past the n records a row can hold.
  for (size_t records = 0; written < total && records < total; ++records, src += Form::kRecordBytes) {
    const size_t length = std::min<size_t>(src[0], total - written);
    Form::fill(dst + written * Form::kValues, length, src);
    written += length;
  }
}

}  // namespace

size_t encodeRGBARow(const uint16_t *rgba64, uint8_t *stream, int32_t n) {
  return encodeRow<RGBAForm>(rgba64, stream, n);
}
size_t encodeMaskRow(const uint16_t *values, uint8_t *stream, int32_t n) {
  return encodeRow<MaskForm>(values, stream, n);
}
void decodeRGBARow(const uint8_t *stream, uint16_t *rgba64, int32_t n) { decodeRow<RGBAForm>(stream, rgba64, n); }
void decodeMaskRow(const uint8_t *stream, uint16_t *values, int32_t n) { decodeRow<MaskForm>(stream, values, n); }

}  // namespace mur
