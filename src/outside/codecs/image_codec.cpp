/*
 * Passes each request to the codec of its FileType and recognises types from a file's bytes.
 * codecFor looks the codec up; decode, readInfo, encode and openLineWriter then check the
 * arguments that matter to all formats, and that the table entry has the function at all, before
 * they call it. Decoders size their output through allocatePicture, and decode empties the picture
 * again if they fail. No state is kept between calls.
 */
#include "outside/codecs/image_codec.h"

#include <cstring>

#include "outside/codecs/format_codec.h"

namespace mur::codec {
namespace {

const FormatCodec *codecFor(FileType type) {
  // Each group is a function that returns null for a type it does not handle, so the first answer
  // wins.
  for (auto group : {libraryCodecsPngJpeg, libraryCodecsTiffGif, ownCodecs})
    if (const FormatCodec *c = group(type)) return c;
  return nullptr;
}

// n is passed because some signatures hold a zero byte, where strlen would stop. The length test
// comes first so that memcmp stays inside short data.
bool startsWith(const uint8_t *data, size_t size, const char *magic, size_t n) {
  return size >= n && std::memcmp(data, magic, n) == 0;
}

}  // namespace

// The old pixels go first and the sizes are set last, so a failure leaves a picture of 0 by 0 with
// no buffer. A size of 100 by 50 takes 20000 bytes.
bool allocatePicture(Picture &out, int64_t width, int64_t height) {
  out.rgba.release();
  out.width = out.height = 0;
  if (!acceptableSize(width, height) || !out.rgba.tryAllocate(size_t(width) * size_t(height) * 4)) return false;
  out.width = int32_t(width);
  out.height = int32_t(height);
  return true;
}

// The order matters: strong signatures come first and the TGA guess last. A plain metafile
// starting 1, 0, 9, 0 also reads as a TGA header of image type 9, and would be taken for one if
// byte 16 happened to be a known depth.
FileType detectFileType(const uint8_t *data, size_t size) {
  if (!data) return FileType::Unknown;
  if (startsWith(data, size, "\x89PNG\r\n\x1a\n", 8)) return FileType::PNG;
  if (startsWith(data, size, "\xFF\xD8\xFF", 3)) return FileType::JPEG;
  if (startsWith(data, size, "GIF87a", 6) || startsWith(data, size, "GIF89a", 6)) return FileType::GIF;
  if (startsWith(data, size, "II*\0", 4) || startsWith(data, size, "MM\0*", 4)) return FileType::TIFF;
  if (startsWith(data, size, "8BPS", 4)) return FileType::PSD;
  // Two letters are weak evidence, so a minimum length is asked for as well.
  if (startsWith(data, size, "BM", 2) && size >= 26) return FileType::BMP;
  // An enhanced metafile: record type 1 (the header) with " EMF" at byte 40.
  if (size >= 44 && data[0] == 1 && data[1] == 0 && data[2] == 0 && data[3] == 0 &&
      std::memcmp(data + 40, " EMF", 4) == 0)
    return FileType::EMF;
  // A placeable Windows metafile, or a plain one (type 1 or 2, header of 9 words).
  if (startsWith(data, size, "\xD7\xCD\xC6\x9A", 4) ||
      (size >= 18 && (data[0] == 1 || data[0] == 2) && data[1] == 0 && data[2] == 9 && data[3] == 0))
    return FileType::WMF;
  // PCX: manufacturer 10, a known version, encoding 1.
  if (size >= 128 && data[0] == 10 && data[1] <= 5 && data[2] == 1) return FileType::PCX;
  // TGA has no signature: the 2.0 footer, or a header whose fields make sense.
  if (size >= 26 && std::memcmp(data + size - 18, "TRUEVISION-XFILE.", 17) == 0) return FileType::TGA;
  if (size >= 18) {
    const uint8_t colourMapType = data[1], imageType = data[2], depth = data[16];
    const bool knownType = imageType == 1 || imageType == 2 || imageType == 3 || imageType == 9 ||
                           imageType == 10 || imageType == 11;
    const bool knownDepth = depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32;
    if (colourMapType <= 1 && knownType && knownDepth) return FileType::TGA;
  }
  return FileType::Unknown;
}

// A codec may fail after it has allocated, as PCX does on data that ends early, so the picture is
// emptied here. With no codec or null data, out is left untouched.
bool decode(FileType type, const uint8_t *data, size_t size, Picture &out) {
  const FormatCodec *c = codecFor(type);
  if (!c || !c->decode || !data) return false;
  if (c->decode(data, size, out)) return true;
  out.rgba.release();
  out.width = out.height = 0;
  return false;
}

bool readInfo(FileType type, const uint8_t *data, size_t size, PictureInfo &out) {
  const FormatCodec *c = codecFor(type);
  return c && c->readInfo && data && c->readInfo(data, size, out);
}

bool encode(FileType type, std::FILE *file, const uint8_t *pixels, int32_t width, int32_t height, ptrdiff_t stride,
            const WriteOptions &options) {
  const FormatCodec *c = codecFor(type);
  // Codecs rely on this for positive sizes; the GIF and PCX writers test only the upper limit
  // themselves.
  if (!c || !c->encode || !file || !pixels || width <= 0 || height <= 0) return false;
  if (options.channels != 3 && options.channels != 4) return false;
  return c->encode(file, pixels, width, height, stride, options);
}

std::unique_ptr<LineWriter> openLineWriter(FileType type, std::FILE *file, int32_t width, int32_t height,
                                           const WriteOptions &options) {
  const FormatCodec *c = codecFor(type);
  if (!c || !c->openLines || !file || width <= 0 || height <= 0) return nullptr;
  if (options.channels != 3 && options.channels != 4) return nullptr;
  return c->openLines(file, width, height, options);
}

bool readWholeFile(const char *path, Buffer<uint8_t> &out, size_t maxBytes) {
  out.release();
  if (!path) return false;
  std::FILE *f = std::fopen(path, "rb");
  if (!f) return false;
  bool ok = false;
  if (std::fseek(f, 0, SEEK_END) == 0) {
    const long size = std::ftell(f);
    // An ftell error is -1 and fails size > 0 before the cast to size_t could turn it into a huge
    // number. Empty files fail here too.
    if (size > 0 && size_t(size) <= maxBytes && std::fseek(f, 0, SEEK_SET) == 0 && out.tryAllocate(size_t(size)))
      ok = std::fread(out.data(), 1, size_t(size), f) == size_t(size);
  }
  std::fclose(f);
  // After a short read the buffer is dropped, so callers never see a partly filled one.
  if (!ok) out.release();
  return ok;
}

}  // namespace mur::codec
