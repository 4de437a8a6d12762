// What a scanner delivers for one picture: one frame of interleaved lines,
// or three single-colour frames, and how they become a packed
// device-independent bitmap (the form the engine takes scanned images in).
#pragma once

#include <cstdint>

#include "core/alloc.h"

namespace mur::platform {

enum class ScanChannel { Grey, RGB, Red, Green, Blue };

// Lines as they arrived, each bytesPerLine bytes (padding allowed past the
// samples); 16-bit samples in the machine's byte order, 1-bit grey with
// 1 = black (1-bit colour: 1 = full intensity).
struct ScanFrame {
  ScanChannel channel = ScanChannel::Grey;
  int32_t depth = 8;  // 1, 8 or 16
  int64_t pixelsPerLine = 0, bytesPerLine = 0, lines = 0;
  Buffer<uint8_t> data;
};

// Larger scans are refused: the same limits the picture decoders keep.
constexpr int64_t kMaxScanSide = 65535;
constexpr int64_t kMaxScanPixels = int64_t(1) << 27;

// The bytes a line needs for its samples; 0 when the layout is not one we
// take (depth, width, channel).
int64_t minimumLineBytes(ScanChannel channel, int32_t depth, int64_t pixelsPerLine);

// The most lines a frame of that width may have.
int64_t maximumLines(int64_t pixelsPerLine);

// Packs one grey or RGB frame, or three single-colour frames (any order,
// one of each, the same size and depth), into a bottom-up DIB: 1 bit for
// 1-bit grey, 8 bits with a grey palette for grey, 24 bits for colour;
// 16-bit samples are rounded to 8 bits. False when the frames do not fit
// together or memory runs out.
bool packScanDIB(const ScanFrame *frames, int count, Buffer<uint8_t> &dib);

}  // namespace mur::platform
