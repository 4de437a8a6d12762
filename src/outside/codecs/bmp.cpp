// BMP files: the 14-byte file header in front of a device-independent
// bitmap, whose bits start where the file header says.
#include <memory>

#include "outside/codecs/byte_io.h"
#include "outside/codecs/dib_layout.h"
#include "outside/codecs/own_formats.h"

namespace mur::codec {
namespace {

// The signature is at byte 0, the file's size at 2 and the offset of the bits at 10; the DIB
// header follows directly.
constexpr size_t kFileHeader = 14;

// Fills the layout from the DIB header and points bits into the caller's data, which must stay
// alive while they are used. The length check comes first because the signature and the offset are
// read from those 14 bytes.
bool parse(const uint8_t *data, size_t size, DibLayout &layout, const uint8_t *&bits, size_t &bitsSize) {
  if (!fits(size, 0, kFileHeader) || data[0] != 'B' || data[1] != 'M') return false;
  if (!parseDibHeader(data + kFileHeader, size - kFileHeader, layout)) return false;
  const uint32_t offset = le32(data + 10);
  // The offset counts from the start of the file, not from the DIB header. An offset equal to the
  // size passes and leaves zero bytes of bits, which the decoder has to deal with.
  if (offset < kFileHeader || !fits(size, offset, 0)) return false;
  bits = data + offset;
  bitsSize = size - offset;
  return true;
}

bool decode(const uint8_t *data, size_t size, Picture &out) {
  DibLayout layout;
  const uint8_t *bits = nullptr;
  size_t bitsSize = 0;
  return parse(data, size, layout, bits, bitsSize) && decodeDibBits(layout, bits, bitsSize, out);
}

// Reads the headers only and decodes no pixels. The size is checked before the sides are narrowed
// to 32 bits.
bool readInfo(const uint8_t *data, size_t size, PictureInfo &out) {
  DibLayout layout;
  const uint8_t *bits = nullptr;
  size_t bitsSize = 0;
  if (!parse(data, size, layout, bits, bitsSize) || !acceptableSize(layout.width, layout.height)) return false;
  out = {int32_t(layout.width), int32_t(layout.height), layout.resolution};
  return true;
}

// Rows arrive bottom row first, as the file stores them; one padded row is
// held.
class BmpLines final : public LineWriter {
 public:
  BmpLines(std::FILE *file, int32_t width, int32_t height, int32_t channels)
      : file_(file), width_(width), height_(height), channels_(channels) {}

  // Must succeed before the first writeRow, as it allocates the row buffer and writes the headers.
  bool start(const Resolution &ppm) {
    const uint32_t headerSize = dibHeaderSize(channels_);
    const uint64_t stride = dibRowStride(width_, channels_ * 8);
    const uint64_t total = kFileHeader + headerSize + stride * uint64_t(height_);
    // The file header stores its total in 32 bits, so a larger picture is refused before anything
    // is written.
    if (total > UINT32_MAX || !row_.tryAllocate(size_t(stride))) return false;
    // The remaining bytes start as zero, which leaves bytes 6 to 9 of the file header, not set
    // below, at zero.
    uint8_t header[kFileHeader + 108] = {'B', 'M'};
    putLe32(header + 2, uint32_t(total));
    putLe32(header + 10, uint32_t(kFileHeader + headerSize));
    writeDibHeader(header + kFileHeader, width_, height_, channels_, ppm);
    return writeAll(file_, header, kFileHeader + headerSize);
  }

  // Refuses rows beyond the height. A row is counted even if its write fails; the stream's error
  // flag then makes finish() fail.
  bool writeRow(const uint8_t *row) override {
    if (!row || rows_ >= height_) return false;
    packDibRow(row, width_, channels_, row_.data());
    ++rows_;
    return writeAll(file_, row_.data(), row_.size());
  }

  // Succeeds only after exactly height rows. The flush brings out errors still held back by
  // buffering; the file is not closed here.
  bool finish() override { return rows_ == height_ && std::fflush(file_) == 0 && !std::ferror(file_); }

 private:
  std::FILE *file_;
  int32_t width_, height_, channels_, rows_ = 0;
  Buffer<uint8_t> row_;
};

// Returns a writer whose headers are already in the file, or null; a failed write may leave part
// of a header behind.
std::unique_ptr<BmpLines> startLines(std::FILE *file, int32_t width, int32_t height, const WriteOptions &options) {
  auto lines = std::make_unique<BmpLines>(file, width, height, options.channels);
  if (!lines->start(options.resolution)) return nullptr;
  return lines;
}

std::unique_ptr<LineWriter> openLines(std::FILE *file, int32_t width, int32_t height, const WriteOptions &options) {
  return startLines(file, width, height, options);
}

// Uses the same writer as line-by-line output, so both routes produce their headers and rows with
// the same code.
bool encode(std::FILE *file, const uint8_t *pixels, int32_t width, int32_t height, ptrdiff_t stride,
            const WriteOptions &options) {
  auto lines = startLines(file, width, height, options);
  if (!lines) return false;
  return writeAllRows(*lines, pixels, height, stride, true);
}

}  // namespace

const FormatCodec kBmpCodec = {decode, readInfo, encode, openLines};

}  // namespace mur::codec
