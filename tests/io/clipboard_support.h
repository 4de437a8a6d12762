// Clipboard test helpers: a document with an empty in-process clipboard,
// pictures put on it, and hand-made bitmaps as other programs write them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "murlib.h"
#include "outside/codecs/byte_io.h"
#include "platform/clipboard_store.h"
#include "support/engine_fixture.h"

namespace mur::test {

using Pixels = std::vector<uint8_t>;

inline void emptyClipboard() {
  platform::setClipboardHost(nullptr);
  platform::emptyClipboard();
}

// A document with an empty in-process clipboard, before and after.
class ClipboardDocument : public Document {
 protected:
  void SetUp() override {
    Document::SetUp();
    emptyClipboard();
  }
  void TearDown() override {
    emptyClipboard();
    Document::TearDown();
  }
  // A copy of the clipboard's bitmap; empty when there is none.
  static std::vector<uint8_t> clipboardBytes() {
    const uint8_t *data = nullptr;
    size_t size = 0;
    if (!platform::clipboardDib(data, size)) return {};
    return {data, data + size};
  }
  // The clipboard's picture as the staging image gives it, with its size.
  static Pixels pasted(int32_t &w, int32_t &h) {
    if (MUR_FromClipboard() != 1) return {};
    w = MUR_GetNewRGBAWidth(), h = MUR_GetNewRGBAHeight();
    Pixels p(size_t(w) * size_t(h) * 4);
    MUR_GetNewRGBA32(p.data());
    MUR_DeleteNewRGBA();
    return p;
  }
};

// A w x h picture whose pixel (x, y) is (x * 5, y * 7, x + y, alpha(x, y)).
template <class Alpha>
Pixels patterned(int32_t w, int32_t h, Alpha alpha) {
  Pixels p(size_t(w) * size_t(h) * 4);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      uint8_t *q = &p[(size_t(y) * w + x) * 4];
      q[0] = uint8_t(x * 5), q[1] = uint8_t(y * 7), q[2] = uint8_t(x + y), q[3] = uint8_t(alpha(x, y));
    }
  return p;
}
inline Pixels patterned(int32_t w, int32_t h) {
  return patterned(w, h, [](int32_t, int32_t) { return 255; });
}
inline Pixels solid(int32_t w, int32_t h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  Pixels p(size_t(w) * size_t(h) * 4);
  for (size_t i = 0; i < p.size(); i += 4) p[i] = r, p[i + 1] = g, p[i + 2] = b, p[i + 3] = a;
  return p;
}

// Puts a picture on the clipboard as a copy of a host buffer would.
inline void putOnClipboard(Pixels picture, int32_t w, int32_t h) {
  MUR_RGBA32ToClipboardRect(picture.data(), 0, 0, w, h, 0);
}

// A 40-byte information header.
inline std::vector<uint8_t> dibHeader(int32_t width, int32_t height, uint16_t bits, uint32_t compression = 0,
                                      uint16_t planes = 1, uint32_t colours = 0) {
  std::vector<uint8_t> h(40, 0);
  codec::putLe32(&h[0], 40);
  codec::putLe32(&h[4], uint32_t(width));
  codec::putLe32(&h[8], uint32_t(height));
  codec::putLe16(&h[12], planes);
  codec::putLe16(&h[14], bits);
  codec::putLe32(&h[16], compression);
  codec::putLe32(&h[32], colours);
  return h;
}

// Puts raw bytes on the clipboard as another program would.
inline void putDib(const std::vector<uint8_t> &dib) {
  Buffer<uint8_t> block;
  ASSERT_TRUE(block.tryAllocate(dib.size()));
  std::copy(dib.begin(), dib.end(), block.data());
  ASSERT_TRUE(platform::placeClipboardDib(std::move(block), dib.size()));
}

}  // namespace mur::test
