/*
 * Reads picture files into RGBA32 and writes buffers, the merged page and reduced copies back out.
 * Every read of pixels goes through decodeFile, which picks the decoder from the file's bytes.
 * Writers first turn the extension into a file type and options, then write through a replacing
 * file that takes the destination's place only on commit. Whole images are encoded in one call,
 * while the page is merged and written row by row. Sizes and the page come from the shared engine
 * state.
 */
#include "io/image_files.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

#include "core/engine_state.h"
#include "core/merge.h"
#include "core/numeric.h"
#include "core/progress.h"
#include "io/staging_image.h"
#include "outside/codecs/format_codec.h"
#include "outside/codecs/image_codec.h"
#include "outside/imaging_ops.h"
#include "platform/safe_file.h"

namespace mur {
namespace {

using codec::FileType;

constexpr double kMetresPerInch = 39.3700787;

// A null extension matches nothing, so the choosers below return false for it.
bool sameExtension(const char *extension, const char *known) {
  return extension && strcasecmp(extension, known) == 0;
}

// A file decoded to RGBA32. A metafile's picture is brought to the
// document's size (when there is a document) with opaque alpha, as a
// metafile is rendered to fill the page.
bool decodeFile(const char *path, codec::Picture &picture) {
  Buffer<uint8_t> data;
  if (!codec::readWholeFile(path, data)) return false;
  const FileType type = codec::detectFileType(data.data(), data.size());
  if (!codec::decode(type, data.data(), data.size(), picture)) return false;
  if (type != FileType::WMF && type != FileType::EMF) return true;
  uint8_t *p = picture.rgba.data();
  // Set before any resampling, so the scaled page is made from opaque pixels only.
  for (size_t i = 0, n = size_t(picture.width) * size_t(picture.height); i < n; ++i) p[4 * i + 3] = 255;
  const auto &doc = engine().doc;
  if (doc.width <= 0 || doc.height <= 0 || (doc.width == picture.width && doc.height == picture.height)) return true;
  codec::Picture page;
  if (!codec::allocatePicture(page, doc.width, doc.height)) return false;
  // Area averaging is asked for only when both sides shrink; a picture that shrinks one way and
  // grows the other is resampled bilinearly.
  const bool smaller = doc.width < picture.width && doc.height < picture.height;
  if (!resampleRGBA32(picture.rgba.data(), picture.width, picture.height, picture.width * 4, page.rgba.data(),
                      doc.width, doc.height, doc.width * 4, smaller))
    return false;
  // The page replaces the picture only after the resample succeeded, so from here the caller sees
  // the document's size, not the metafile's own.
  picture = std::move(page);
  return true;
}

// dpi as pixels per metre, truncated, within the field's 32 bits.
uint32_t pixelsPerMetre(double dpi) {
  // For example 300 dpi gives 11811.02, stored as 11811, and 72 dpi gives 2834.65, stored as 2834.
  // A negative dpi becomes 0.
  return uint32_t(std::clamp<int64_t>(truncToInt(dpi * kMetresPerInch), 0, INT64_C(0xFFFFFFFF)));
}
uint32_t wholeDpi(int32_t dpi) { return uint32_t(std::max(dpi, 0)); }

// Both axes get the same value. The unit is a code whose meaning depends on the file type, so it
// must be chosen together with the value.
codec::Resolution resolutionOf(uint32_t x, int32_t unit) { return codec::Resolution{x, x, unit}; }

// The whole-image writer of an extension: false when there is none.
bool chooseWriter(const char *extension, int channels, int32_t dpi, FileType &type, codec::WriteOptions &o) {
  // Starting from fresh options keeps earlier settings in the caller's object from reaching the
  // encoder.
  o = codec::WriteOptions{};
  o.channels = channels;
  if (channels == 3) {
    if (sameExtension(extension, ".bmp")) {
      type = FileType::BMP, o.resolution = resolutionOf(pixelsPerMetre(dpi), 0);
    } else if (sameExtension(extension, ".png")) {
      type = FileType::PNG, o.resolution = resolutionOf(pixelsPerMetre(dpi), 1);
    } else if (sameExtension(extension, ".jpg")) {
      type = FileType::JPEG, o.quality = 97, o.resolution = resolutionOf(wholeDpi(dpi), 1);
    } else if (sameExtension(extension, ".gif")) {
      type = FileType::GIF;
    } else if (sameExtension(extension, ".pcx")) {
      type = FileType::PCX;
    } else if (sameExtension(extension, ".psd")) {
      type = FileType::PSD;
    } else if (sameExtension(extension, ".emf") || sameExtension(extension, ".wmf")) {
      type = FileType::EMF;  // a .wmf name receives the same enhanced metafile
    } else {
      return false;
    }
    return true;
  }
  // Any channel count other than 3 arrives here, where only the formats written with alpha are
  // taken.
  if (sameExtension(extension, ".png")) {
    type = FileType::PNG, o.resolution = resolutionOf(pixelsPerMetre(dpi), 1);
  } else if (sameExtension(extension, ".tga")) {
    type = FileType::TGA;
  } else if (sameExtension(extension, ".tif")) {
    type = FileType::TIFF, o.resolution = resolutionOf(wholeDpi(dpi), 2);
  } else {
    return false;
  }
  return true;
}

// The page's line writer of an extension: false when there is none.
bool choosePageWriter(const char *extension, int channels, int32_t dpi, FileType &type, codec::WriteOptions &o) {
  // Takes fewer formats than chooseWriter, since each one here is written a row at a time. PNG is
  // the one extension accepted for both 3 and 4 channels.
  o = codec::WriteOptions{};
  o.channels = channels;
  if (channels == 3 && sameExtension(extension, ".bmp")) {
    type = FileType::BMP, o.resolution = resolutionOf(pixelsPerMetre(double(dpi)), 0);
  } else if (sameExtension(extension, ".png")) {
    type = FileType::PNG, o.resolution = resolutionOf(pixelsPerMetre(double(dpi)), 1);
  } else if (channels == 3 && sameExtension(extension, ".jpg")) {
    type = FileType::JPEG, o.quality = 97, o.resolution = resolutionOf(wholeDpi(dpi), 1);
    o.dctMethod = 3, o.smoothing = 0, o.fullChroma = true;
  } else if (channels == 4 && sameExtension(extension, ".tga")) {
    type = FileType::TGA;
  } else if (channels == 4 && sameExtension(extension, ".tif")) {
    type = FileType::TIFF, o.resolution = resolutionOf(wholeDpi(dpi), 2);
  } else {
    return false;
  }
  return true;
}

// The rows must be packed, as the stride is width times channels. Returning before the commit
// leaves the old file in place, so a failed encode costs nothing already on disk.
bool writeWhole(const char *path, FileType type, const uint8_t *pixels, int32_t width, int32_t height, int channels,
                const codec::WriteOptions &options) {
  platform::ReplacingFile out(path);
  if (!out.file()) return false;
  if (!codec::encode(type, out.file(), pixels, width, height, ptrdiff_t(width) * channels, options)) return false;
  return out.commit();
}

// An RGBA32 picture resampled to width x height (area average when smaller
// both ways, else bilinear) and its alpha dropped.
bool resampledRGB24(const codec::Picture &p, int32_t width, int32_t height, Buffer<uint8_t> &rgb24) {
  Buffer<uint8_t> resized;
  if (!resized.tryAllocate(size_t(width) * size_t(height) * 4) ||
      !rgb24.tryAllocate(size_t(width) * size_t(height) * 3))
    return false;
  const bool smaller = width < p.width && height < p.height;
  if (!resampleRGBA32(p.rgba.data(), p.width, p.height, p.width * 4, resized.data(), width, height, width * 4,
                      smaller))
    return false;
  // Alpha is simply dropped, not blended with a background, so a caller that wants transparent
  // areas to look a certain way must colour them beforehand.
  for (size_t i = 0, n = size_t(width) * size_t(height); i < n; ++i)
    std::memcpy(rgb24.data() + 3 * i, resized.data() + 4 * i, 3);
  return true;
}

// A side computed from a ratio: truncated, and at least one pixel.
int32_t side(double v) { return int32_t(std::clamp<int64_t>(truncToInt(v), 1, codec::kMaxSide)); }

}  // namespace

// The staging image is replaced only after the whole file has decoded, so an unreadable file
// leaves the earlier one.
int32_t readFileToStaging(const char *path) {
  codec::Picture picture;
  if (!decodeFile(path, picture)) return 0;
  return replaceStagingImage(picture.width, picture.height, picture.rgba.data()) ? 1 : 0;
}

int32_t readFileSized(uint8_t *dst, int32_t width, int32_t height, const char *path, int bytesPerPixel) {
  codec::Picture picture;
  // The exact match keeps the copy within dst, which must hold width x height x bytesPerPixel
  // bytes. A metafile has already been brought to the document's size, so with a document open it
  // matches only that size.
  if (!dst || !decodeFile(path, picture) || picture.width != width || picture.height != height) return 0;
  const uint8_t *p = picture.rgba.data();
  const size_t n = size_t(width) * size_t(height);
  if (bytesPerPixel == 4) {
    std::memcpy(dst, p, n * 4);
  } else {
    for (size_t i = 0; i < n; ++i) std::memcpy(dst + 3 * i, p + 4 * i, 3);
  }
  return 1;
}

// An unreadable file, an unknown unit and a resolution near none of the listed values all give 72.
int32_t dpiOfFile(const char *path) {
  Buffer<uint8_t> data;
  if (!codec::readWholeFile(path, data)) return 72;
  const FileType type = codec::detectFileType(data.data(), data.size());
  codec::PictureInfo info;
  if (!codec::readInfo(type, data.data(), data.size(), info)) return 72;
  const double x = double(info.resolution.x);
  const int32_t unit = info.resolution.unit;
  constexpr double kInchPerCm = 2.5400000025908, kInchPerMetre = 0.025400000025908;
  double dpi = 72;
  // The same unit number means different things by type: 2 is per centimetre for JPEG but per inch
  // for TIFF and PSD.
  switch (type) {
    case FileType::BMP: dpi = unit == 1 ? x * kInchPerCm : unit == 2 ? x * kInchPerMetre : 72; break;
    case FileType::JPEG: dpi = unit == 1 ? x : unit == 2 ? x * kInchPerCm : 72; break;
    case FileType::PNG: dpi = unit == 1 ? x * kInchPerMetre : 72; break;
    case FileType::TIFF:
    case FileType::PSD: dpi = unit == 2 ? x : unit == 3 ? x * kInchPerCm : 72; break;
    default: break;
  }
  const int64_t d = truncToInt(dpi);
  // The margin of one makes up for truncation: a PNG holding 11811 pixels per metre works out at
  // 299.9997, is cut to 299 and still snaps to 300. A value of 120 is near none and gives 72.
  for (int64_t snap : {96, 150, 200, 300, 450, 600})
    if (d >= snap - 1 && d <= snap + 1) return int32_t(snap);
  return 72;
}

int32_t writeBufferToFile(const uint8_t *pixels, int32_t width, int32_t height, const char *path,
                          const char *extension, int32_t dpi, int channels) {
  FileType type;
  codec::WriteOptions options;
  // The writer is chosen before the destination is touched: an unknown
  // extension leaves any file of that name as it was.
  if (!pixels || !path || width <= 0 || height <= 0 || !chooseWriter(extension, channels, dpi, type, options)) return 0;
  // Also checked before the destination is opened.
  if (!codec::acceptableSize(width, height)) return 0;
  return writeWhole(path, type, pixels, width, height, channels, options) ? 1 : 0;
}

// Returns no result, so a caller cannot tell a stopped or failed save from a finished one. Each
// early return leaves without a commit.
void savePageToFile(const char *path, const char *extension, int32_t dpi, int channels) {
  const auto &doc = engine().doc;
  FileType type;
  codec::WriteOptions options;
  if (!path || doc.width <= 0 || doc.height <= 0 || !choosePageWriter(extension, channels, dpi, type, options)) return;
  Buffer<uint16_t> line;
  Buffer<uint8_t> out;
  // Both lines are reserved before the file is opened, so lack of memory never starts a write.
  if (!line.tryAllocate(size_t(doc.width) * 4) || !out.tryAllocate(size_t(doc.width) * size_t(channels))) return;
  platform::ReplacingFile file(path);
  if (!file.file()) return;
  std::unique_ptr<codec::LineWriter> writer = codec::openLineWriter(type, file.file(), doc.width, doc.height, options);
  if (!writer) return;
  const bool bottomFirst = type == FileType::BMP;
  for (int32_t k = 0; k < doc.height; ++k) {
    // Stopping leaves the file as it was: the new one is never put in place.
    if (k % 64 == 0 && progress::stopRequested(double(k) / doc.height)) return;
    // BMP rows are handed over from the bottom up: with 100 rows, k = 0 merges row 99 and k = 99
    // merges row 0.
    const int32_t row = bottomFirst ? doc.height - 1 - k : k;
    // The same line serves every row, so it is cleared to keep the previous row out of this merge.
    line.zero();
    mergeRect(line.data(), 0, row, doc.width, 1);
    const uint16_t *s = line.data();
    uint8_t *d = out.data();
    for (int32_t x = 0; x < doc.width; ++x, s += 4, d += channels)
      for (int c = 0; c < channels; ++c) d[c] = uint8_t(s[c] >> 8);
    if (!writer->writeRow(out.data())) return;
  }
  // Only a writer that finished well has its file put in place.
  if (writer->finish()) file.commit();
  // Reports the end of the work; the answer is ignored, as there is nothing left to stop.
  progress::stopRequested(1);
}

void makeThumbnail(const char *source, const char *destination, int32_t size) {
  codec::Picture p;
  // A side past any document's is refused before it sizes the resample.
  if (!destination || size <= 0 || size > kMaxDocumentSide || !decodeFile(source, p)) return;
  // Fully transparent pixels are shown white; partly transparent ones keep their colour.
  uint8_t *px = p.rgba.data();
  // Done before resampling because alpha is dropped afterwards, which would bring out whatever
  // colour lay under the transparent pixels.
  for (size_t i = 0, n = size_t(p.width) * size_t(p.height); i < n; ++i, px += 4)
    if (px[3] == 0) px[0] = px[1] = px[2] = 255;
  // The longer side becomes size and the other follows the ratio: 400 x 200 at size 100 gives 100
  // x 50, and 200 x 400 gives 50 x 100. A square gets size both ways, and a smaller picture is
  // enlarged.
  const int32_t w = p.height < p.width ? side(size) : side(double(size) / p.height * p.width);
  const int32_t h = p.height < p.width ? side(double(size) / p.width * p.height) : side(size);
  Buffer<uint8_t> rgb;
  if (!resampledRGB24(p, w, h, rgb)) return;
  writeWhole(destination, FileType::BMP, rgb.data(), w, h, 3, codec::WriteOptions{});
}

void makeWebPicture(const char *source, const char *destination, int32_t maxWidth, int32_t maxHeight) {
  codec::Picture p;
  if (!destination || maxWidth <= 0 || maxHeight <= 0 || !decodeFile(source, p)) return;
  const double W = p.width, H = p.height;
  int32_t w = p.width, h = p.height;  // never enlarged
  // When the box is wider in proportion than the picture, height is the limit: 400 x 300 in 800 x
  // 150 gives 200 x 150. Otherwise width is: 400 x 300 in 200 x 200 gives 200 x 150. A picture
  // that already fits keeps its size.
  if (double(maxWidth) / maxHeight > W / H) {
    if (maxHeight < p.height) w = side(W * maxHeight / H), h = maxHeight;
  } else if (maxWidth < p.width) {
    w = maxWidth, h = side(double(maxWidth) / W * H);
  }
  Buffer<uint8_t> rgb;
  if (!resampledRGB24(p, w, h, rgb)) return;
  codec::WriteOptions options;
  options.quality = 75;
  writeWhole(destination, FileType::JPEG, rgb.data(), w, h, 3, options);
}

}  // namespace mur
