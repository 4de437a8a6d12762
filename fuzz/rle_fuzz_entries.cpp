#include "rle_fuzz_entries.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "murlib.h"

namespace murfuzz {
namespace {

using Bytes = std::vector<uint8_t>;
using Values = std::vector<uint16_t>;

void check(bool ok) {
  if (!ok) abort();
}

// Exactly bytes long: the input, then zeros.
Bytes exactly(const uint8_t *data, size_t size, size_t bytes) {
  Bytes b(bytes, 0);
  if (size && bytes) std::memcpy(b.data(), data, size < bytes ? size : bytes);
  return b;
}

// Records 1-255 long adding up to n.
void checkWellFormed(const Bytes &stream, size_t used, size_t recordBytes, size_t n) {
  check(used % recordBytes == 0 && used <= stream.size());
  size_t total = 0;
  for (size_t i = 0; i < used; i += recordBytes) {
    check(stream[i] >= 1);
    total += stream[i];
  }
  check(total == n);
}

// Decodes the fuzzed stream, then checks that encoding what it wrote and
// decoding that again gives the same values (every value written is a high
// byte, so the round trip is exact).
template <class Encode, class Decode>
int rowDecode(const uint8_t *data, size_t size, size_t valuesPerItem, size_t recordBytes, Encode encode,
              Decode decode) {
  if (size < 2) return 0;
  const int32_t n = int32_t((data[0] | (data[1] << 8)) % 2049);
  const Bytes stream = exactly(data + 2, size - 2, size_t(n) * recordBytes);
  Values out(size_t(n) * valuesPerItem, 0x5A00);
  decode(stream.data(), out.data(), n);
  Bytes again(size_t(n) * recordBytes, 0xEE);
  const int32_t used = encode(out.data(), again.data(), n);
  check(n == 0 ? used == 0 : used > 0);
  checkWellFormed(again, size_t(used), recordBytes, size_t(n));
  Values back(out.size(), 0x1100);
  decode(again.data(), back.data(), n);
  check(back == out);
  return 0;
}

constexpr int32_t kDocSide = 32;
constexpr int32_t kSlot = 3;

}  // namespace

int rgbaRowDecode(const uint8_t *data, size_t size) {
  return rowDecode(data, size, 4, 5, MUR_RLECompressRGBA64ToRGBA32, MUR_RLEUncompressRGBA32ToRGBA64);
}

int maskRowDecode(const uint8_t *data, size_t size) {
  return rowDecode(data, size, 1, 2, MUR_RLECompressG16ToG8, MUR_RLEUncompressG8ToG16);
}

void prepareCompressedLayerDocument() { MUR_CreateImage(nullptr, kDocSide, kDocSide, 8, 0); }

int compressedLayerLoad(const uint8_t *data, size_t size) {
  if (size < 3) return 0;
  const int32_t w = data[0] % 65, h = data[1] % 65;
  const uint8_t flags = data[2];
  data += 3, size -= 3;
  if (MUR_CreateLayer(kSlot, w, h) != 1) return 0;
  MUR_SetLayerOptions(kSlot, 1, flags & 1, 100, "Normal");
  const size_t imageBytes = size_t(w) * size_t(h) * 4;

  Bytes stream(data, data + size);
  bool exact = false;  // whether the stream is known to inflate to exactly the slot's image
  if (flags & 2) {
    // The input as pixels: a valid stream, cut by up to 15 bytes.
    Bytes z(compressBound(uLong(size)));
    uLongf zn = z.size();
    check(compress2(z.data(), &zn, data, uLong(size), (flags >> 4) % 10) == Z_OK);
    const size_t cut = size_t((flags >> 2) & 3) * 5;  // 5 or more bytes: the check is gone
    z.resize(zn > cut ? zn - cut : 0);
    stream = z;
    exact = cut == 0 && size == imageBytes;
  }
  MUR_LoadRGBA32LayerCompressed(stream.empty() ? nullptr : stream.data(), 0, int32_t(stream.size()), kSlot);

  Values slot(imageBytes, 0);  // w x h RGBA64 pixels
  MUR_GetRGBA64LayerRect(slot.data(), w * 8, kSlot, 0, 0, w, h);
  for (size_t i = 0; i < imageBytes / 4; ++i) {
    const uint16_t *p = &slot[4 * i];
    if (!exact) {
      if (!(flags & 2)) continue;  // a fuzzed stream may be valid; its bytes are unknown here
      check(p[0] == 0 && p[1] == 0 && p[2] == 0 && p[3] == 0);  // nothing loaded
      continue;
    }
    const uint8_t *s = data + 4 * i;
    const bool cleared = !(flags & 1) && s[3] == 0;
    for (int c = 0; c < 3; ++c) check(p[c] == (cleared ? 0 : s[c] << 8));
    check(p[3] == ((flags & 1) || cleared ? 0 : s[3] << 8));
  }

  // A document-sized slot round trips through the engine's own stream.
  if (w == kDocSide && h == kDocSide) {
    Bytes z(compressBound(uLong(imageBytes)));
    const int32_t capacity = flags & 0x80 ? int32_t(z.size()) : int32_t(size % z.size());
    const int32_t n = MUR_GetRGBA32LayerCompressed(z.data(), 0, capacity, kSlot, flags >> 4);
    check(n >= 0 && n <= capacity);
    if (n > 0) {
      Bytes before(imageBytes), after(imageBytes);
      MUR_GetRGBA32Layer(before.data(), w * 4, kSlot);
      MUR_CreateLayer(kSlot + 1, w, h);
      z.resize(size_t(n));
      MUR_LoadRGBA32LayerCompressed(z.data(), 0, n, kSlot + 1);
      MUR_GetRGBA32Layer(after.data(), w * 4, kSlot + 1);
      for (size_t i = 0; i < imageBytes; i += 4) {
        if (before[i + 3] == 0) before[i] = before[i + 1] = before[i + 2] = 0;
      }
      check(after == before);
    }
  }
  return 0;
}

}  // namespace murfuzz
