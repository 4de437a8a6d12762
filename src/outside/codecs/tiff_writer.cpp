// TIFF writing: 8-bit RGB or RGBA (unassociated alpha), uncompressed, whole
// or one row a strip. Pictures past classic TIFF's 4 GiB are written as
// BigTIFF.
#include <cstring>

#include "outside/codecs/tiff_gif_codecs.h"
#include "outside/codecs/tiff_io.h"

namespace mur::codec {
namespace {

bool needsBigTiff(int32_t width, int32_t height, int32_t channels) {
  return uint64_t(width) * uint64_t(height) * uint64_t(channels) > (uint64_t(0xF) << 28);
}

bool setTags(TIFF *t, int32_t width, int32_t height, uint32_t rowsPerStrip, const WriteOptions &o) {
  const uint16_t channels = uint16_t(o.channels);
  bool ok = TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(width)) == 1 &&
            TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(height)) == 1 &&
            TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(8)) == 1 &&
            TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, channels) == 1 &&
            TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB) == 1 &&
            TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) == 1 &&
            TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_NONE) == 1 &&
            TIFFSetField(t, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT) == 1 &&
            TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, rowsPerStrip ? rowsPerStrip : TIFFDefaultStripSize(t, 0)) == 1;
  if (ok && channels == 4) {
    const uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
    ok = TIFFSetField(t, TIFFTAG_EXTRASAMPLES, uint16_t(1), extra) == 1;
  }
  const Resolution &r = o.resolution;
  if (ok && r.x > 0 && r.y > 0) {
    // TIFF knows no other units; a caller without one means inches.
    const uint16_t unit = r.unit >= RESUNIT_NONE && r.unit <= RESUNIT_CENTIMETER ? uint16_t(r.unit) : RESUNIT_INCH;
    ok = TIFFSetField(t, TIFFTAG_XRESOLUTION, float(r.x)) == 1 &&
         TIFFSetField(t, TIFFTAG_YRESOLUTION, float(r.y)) == 1 &&
         TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, unit) == 1;
  }
  return ok;
}

// Flushes the directory and checks that every byte reached the file.
bool close(TiffHandle &t, TiffFileSink &sink) {
  const bool flushed = TIFFFlush(t.get()) == 1;
  t.reset();
  return flushed && !sink.failed && std::fflush(sink.file) == 0 && !std::ferror(sink.file);
}

class TiffLineWriter final : public LineWriter {
 public:
  // rowsPerStrip 0: libtiff's default of about 8 KiB a strip.
  bool open(std::FILE *file, int32_t width, int32_t height, const WriteOptions &options, uint32_t rowsPerStrip) {
    sink_.file = file;
    height_ = height;
    rowBytes_ = size_t(width) * size_t(options.channels);
    if (!row_.tryAllocate(rowBytes_)) return false;
    tiff_ = openTiffWriter(sink_, needsBigTiff(width, height, options.channels));
    return tiff_ && setTags(tiff_.get(), width, height, rowsPerStrip, options);
  }
  bool writeRow(const uint8_t *row) override {
    if (!tiff_ || !row || written_ >= height_) return false;
    std::memcpy(row_.data(), row, rowBytes_);  // libtiff may work on the row in place
    if (TIFFWriteScanline(tiff_.get(), row_.data(), uint32_t(written_), 0) != 1 || sink_.failed) return false;
    ++written_;
    return true;
  }
  bool finish() override {
    if (!tiff_) return false;
    // A file short of rows would name strips it does not hold.
    const bool complete = written_ == height_;
    return close(tiff_, sink_) && complete;
  }

 private:
  TiffFileSink sink_;
  TiffHandle tiff_;
  Buffer<uint8_t> row_;
  size_t rowBytes_ = 0;
  int32_t height_ = 0, written_ = 0;
};

}  // namespace

bool encodeTiff(std::FILE *file, const uint8_t *pixels, int32_t width, int32_t height, ptrdiff_t stride,
                const WriteOptions &options) {
  TiffLineWriter writer;
  if (!writer.open(file, width, height, options, 0)) return false;
  return writeAllRows(writer, pixels, height, stride);
}

std::unique_ptr<LineWriter> openTiffLines(std::FILE *file, int32_t width, int32_t height,
                                          const WriteOptions &options) {
  auto writer = std::make_unique<TiffLineWriter>();
  if (!writer->open(file, width, height, options, 1)) return nullptr;  // one row a strip
  return writer;
}

}  // namespace mur::codec
