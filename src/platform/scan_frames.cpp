/*
 * Checks scanned frames and repacks them as a bottom-up DIB. orderFrames first reduces both cases
 * to three line sources, which for a single frame all point to that frame, so one loop can build
 * every colour row. The limits in minimumLineBytes and maximumLines bound the sizes computed
 * later, and validFrame makes sure the buffer really holds the lines it claims before they are
 * read.
 */
#include "platform/scan_frames.h"

#include <cstring>

#include "outside/codecs/byte_io.h"

namespace mur::platform {
namespace {

int channelsOf(ScanChannel channel) { return channel == ScanChannel::RGB ? 3 : 1; }

// Sample `index` of a line (pixel * channels + channel) as 8 bits.
uint8_t sample8(const uint8_t *line, int32_t depth, int64_t index) {
  switch (depth) {
    // The leftmost pixel is the highest bit: index 10 reads byte 1, bit 5.
    case 1: return ((line[index >> 3] >> (7 - (index & 7))) & 1) ? 255 : 0;
    case 8: return line[index];
    default: {
      uint16_t v;
      // Copied out because a 16-bit sample need not be aligned within the line buffer.
      std::memcpy(&v, line + 2 * index, 2);
      return codec::to8(v);
    }
  }
}

// bytesPerLine is left out on purpose: frames may be padded differently, since packScanDIB steps
// through each with its own line size.
bool sameLayout(const ScanFrame &a, const ScanFrame &b) {
  return a.depth == b.depth && a.pixelsPerLine == b.pixelsPerLine && a.lines == b.lines;
}

bool validFrame(const ScanFrame &f) {
  const int64_t need = minimumLineBytes(f.channel, f.depth, f.pixelsPerLine);
  return need > 0 && f.bytesPerLine >= need && f.lines >= 1 && f.lines <= maximumLines(f.pixelsPerLine) &&
         f.data && uint64_t(f.data.size()) >= uint64_t(f.bytesPerLine) * uint64_t(f.lines);
}

// The three colour frames in red, green, blue order, or the one frame.
bool orderFrames(const ScanFrame *frames, int count, const ScanFrame *out[3]) {
  if (count == 1) {
    if (frames[0].channel != ScanChannel::Grey && frames[0].channel != ScanChannel::RGB) return false;
    out[0] = out[1] = out[2] = &frames[0];
    return validFrame(frames[0]);
  }
  if (count != 3) return false;
  out[0] = out[1] = out[2] = nullptr;
  for (int i = 0; i < 3; ++i) {
    const ScanFrame &f = frames[i];
    const int slot = f.channel == ScanChannel::Red ? 0 : f.channel == ScanChannel::Green ? 1
                   : f.channel == ScanChannel::Blue ? 2 : -1;
    // A slot already filled means a colour came twice; with three frames and no repeats, every
    // slot is set at the end.
    if (slot < 0 || out[slot] || !validFrame(f) || !sameLayout(f, frames[0])) return false;
    out[slot] = &f;
  }
  return true;
}

void putHeader(uint8_t *d, int64_t width, int64_t height, int bits, uint32_t paletteCount, uint64_t imageBytes) {
  std::memset(d, 0, 40);
  codec::putLe32(d, 40);
  codec::putLe32(d + 4, uint32_t(width));
  codec::putLe32(d + 8, uint32_t(height));
  codec::putLe16(d + 12, 1);
  codec::putLe16(d + 14, uint32_t(bits));
  codec::putLe32(d + 20, uint32_t(imageBytes));
  codec::putLe32(d + 32, paletteCount);
}

}  // namespace

int64_t minimumLineBytes(ScanChannel channel, int32_t depth, int64_t pixelsPerLine) {
  if ((depth != 1 && depth != 8 && depth != 16) || pixelsPerLine < 1 || pixelsPerLine > kMaxScanSide) return 0;
  // Rounds up to whole bytes: 10 RGB pixels at 1 bit are 30 bits, so 4 bytes.
  return (pixelsPerLine * channelsOf(channel) * depth + 7) / 8;
}

int64_t maximumLines(int64_t pixelsPerLine) {
  if (pixelsPerLine < 1) return 0;
  // A width of 4096 allows 2^27 / 4096 = 32768 lines; at 1000 the quotient is 134217 and the side
  // limit of 65535 applies.
  const int64_t byPixels = kMaxScanPixels / pixelsPerLine;
  return byPixels < kMaxScanSide ? byPixels : kMaxScanSide;
}

bool packScanDIB(const ScanFrame *frames, int count, Buffer<uint8_t> &dib) {
  dib.release();
  const ScanFrame *rgb[3];
  if (!frames || !orderFrames(frames, count, rgb)) return false;
  const ScanFrame &first = *rgb[0];
  const bool grey = count == 1 && first.channel == ScanChannel::Grey;
  const int bits = grey ? (first.depth == 1 ? 1 : 8) : 24;
  const uint32_t paletteCount = grey ? (bits == 1 ? 2 : 256) : 0;
  const int64_t width = first.pixelsPerLine, height = first.lines;
  // Rows are padded to 4 bytes: 10 pixels at 24 bits are 240 bits, giving (240 + 31) / 32 = 8
  // words or 32 bytes.
  const uint64_t stride = uint64_t((width * bits + 31) / 32) * 4;
  const uint64_t image = stride * uint64_t(height);
  const uint64_t headerBytes = 40 + 4 * uint64_t(paletteCount);
  if (image > UINT32_MAX - headerBytes || !dib.tryAllocate(size_t(headerBytes + image))) return false;
  // Row padding and the fourth byte of each palette entry are not written later, so they rely on
  // this.
  dib.zero();
  uint8_t *d = dib.data();
  putHeader(d, width, height, bits, paletteCount, image);
  // 1-bit grey: index 0 white, 1 black, as the scanner counts them.
  for (uint32_t i = 0; i < paletteCount; ++i) {
    const uint8_t v = bits == 1 ? uint8_t(i ? 0 : 255) : uint8_t(i);
    d[40 + 4 * i] = d[41 + 4 * i] = d[42 + 4 * i] = v;
  }
  uint8_t *rows = d + headerBytes;
  const bool interleaved = count == 1 && first.channel == ScanChannel::RGB;
  for (int64_t y = 0; y < height; ++y) {
    uint8_t *out = rows + uint64_t(height - 1 - y) * stride;
    const uint8_t *line[3];
    for (int c = 0; c < 3; ++c) line[c] = rgb[c]->data.data() + uint64_t(y) * uint64_t(rgb[c]->bytesPerLine);
    if (bits == 1) {
      std::memcpy(out, line[0], size_t((width + 7) / 8));
    } else if (bits == 8) {
      for (int64_t x = 0; x < width; ++x) out[x] = sample8(line[0], first.depth, x);
    } else {
      // In an RGB frame the three line pointers are equal and 3 * x + c picks the colour; with
      // separate frames the pointer picks it and x is the index.
      for (int64_t x = 0; x < width; ++x, out += 3)
        for (int c = 0; c < 3; ++c)  // the DIB holds blue, green, red
          out[2 - c] = sample8(line[c], first.depth, interleaved ? 3 * x + c : x);
    }
  }
  return true;
}

}  // namespace mur::platform
