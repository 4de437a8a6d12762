// The imaging library's file codecs: decoding pictures held in memory,
// reading their size and resolution, and writing pictures whole or line by
// line to an open file. Each format lives in a file of its own here; this
// header is what the engine sees of all of them.
//
// Every reader takes untrusted bytes: it checks every size against the data
// it has, refuses pictures larger than kMaxSide or kMaxPixels before it
// allocates, computes sizes in 64 bits, and fails cleanly (false, the
// picture left empty) on anything truncated, corrupt or hostile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "core/alloc.h"

namespace mur::codec {

// File types by content, in the codes the engine's callers use.
enum class FileType : int32_t {
  Unknown = 0,
  BMP = 1,
  GIF = 2,
  JPEG = 3,
  PNG = 4,
  PCX = 5,
  TIFF = 6,
  WMF = 7,
  EMF = 8,
  TGA = 9,
  PSD = 10,
};

// From the first bytes (TGA, which has no signature, by its 2.0 footer or a
// plausible header). Unknown when nothing matches.
FileType detectFileType(const uint8_t *data, size_t size);

// Larger pictures are refused by every reader before any allocation.
constexpr int64_t kMaxSide = 65535;
constexpr int64_t kMaxPixels = int64_t(1) << 27;  // 512 MiB of RGBA32

// A resolution as the format stores it: horizontal, vertical and the unit
// code of that format (the codes each format's reader and writer use are
// written at the reader).
struct Resolution {
  uint32_t x = 0, y = 0;
  int32_t unit = 0;
};

// A decoded picture: RGBA32 (red, green, blue, alpha), rows packed, top row
// first. Formats without alpha decode with alpha 255.
struct Picture {
  Buffer<uint8_t> rgba;
  int32_t width = 0, height = 0;
  Resolution resolution;
};

// Size and resolution without decoding the pixels.
struct PictureInfo {
  int32_t width = 0, height = 0;
  Resolution resolution;
};

// Readers of whole files held in memory. False on any failure.
bool decode(FileType type, const uint8_t *data, size_t size, Picture &out);
bool readInfo(FileType type, const uint8_t *data, size_t size, PictureInfo &out);

// The whole file at path, at most maxBytes; false when it cannot be read or
// is larger.
bool readWholeFile(const char *path, Buffer<uint8_t> &out, size_t maxBytes = size_t(1) << 30);

// Writing. pixels are rows of width pixels of `channels` bytes (3: RGB24,
// 4: RGBA32) stride bytes apart, top row first. Writers return false when
// the format cannot take the picture or a write fails.
struct WriteOptions {
  int32_t channels = 3;
  Resolution resolution;  // unit 0 with x = y = 0: no resolution record
  int32_t quality = 97;   // JPEG
  int32_t dctMethod = 0, smoothing = 0;  // JPEG: the line writer's settings
  bool fullChroma = false;               // JPEG: no chroma subsampling
};

bool encode(FileType type, std::FILE *file, const uint8_t *pixels, int32_t width, int32_t height,
            ptrdiff_t stride, const WriteOptions &options);

// Line by line: rows handed in the order the format stores them (bottom row
// first for BMP, top first for the others), each width pixels of
// options.channels bytes. Only a line of memory is held by the writer.
class LineWriter {
 public:
  virtual ~LineWriter() = default;
  virtual bool writeRow(const uint8_t *row) = 0;
  // Completes the file; false when a write failed.
  virtual bool finish() = 0;
};

// Null when the format has no line writer or the header cannot be written.
std::unique_ptr<LineWriter> openLineWriter(FileType type, std::FILE *file, int32_t width, int32_t height,
                                           const WriteOptions &options);

}  // namespace mur::codec
