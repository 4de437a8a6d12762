// GIF writing: the picture quantised to a palette of 256 entries, 8 bits a
// pixel, one frame, no transparent colour (alpha is dropped).
#include <gif_lib.h>

#include "outside/codecs/colour_quantiser.h"
#include "outside/codecs/tiff_gif_codecs.h"

namespace mur::codec {
namespace {

struct FileSink {
  std::FILE *file;
  bool failed;
};

int writeToFile(GifFileType *gif, const GifByteType *buf, int n) {
  auto *s = static_cast<FileSink *>(gif->UserData);
  const size_t done = n > 0 ? std::fwrite(buf, 1, size_t(n), s->file) : 0;
  if (done != size_t(n > 0 ? n : 0)) s->failed = true;
  return int(done);
}

bool writeFrame(GifFileType *gif, const PalettedPicture &q, int32_t width, int32_t height) {
  GifColorType colours[256];
  for (int i = 0; i < 256; ++i) colours[i] = GifColorType{q.palette[i][0], q.palette[i][1], q.palette[i][2]};
  ColorMapObject *map = GifMakeMapObject(256, colours);
  if (!map) return false;
  // The screen descriptor keeps a copy of the map.
  const bool ok = EGifPutScreenDesc(gif, width, height, 8, 0, map) == GIF_OK &&
                  EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
  GifFreeMapObject(map);
  if (!ok) return false;
  for (int32_t y = 0; y < height; ++y) {
    auto *row = const_cast<GifPixelType *>(q.indices.data() + size_t(y) * size_t(width));
    if (EGifPutLine(gif, row, width) == GIF_ERROR) return false;
  }
  return true;
}

}  // namespace

bool encodeGif(std::FILE *file, const uint8_t *pixels, int32_t width, int32_t height, ptrdiff_t stride,
               const WriteOptions &options) {
  if (width > 65535 || height > 65535) return false;  // GIF sizes are 16 bits
  PalettedPicture q;
  if (!quantiseTo256(pixels, width, height, stride, options.channels, q)) return false;
  FileSink sink{file, false};
  int error = 0;
  GifFileType *gif = EGifOpen(&sink, writeToFile, &error);
  if (!gif) return false;
  EGifSetGifVersion(gif, false);  // no extensions: GIF87a
  const bool written = writeFrame(gif, q, width, height);
  const bool closed = EGifCloseFile(gif, &error) == GIF_OK;
  return written && closed && !sink.failed && std::fflush(file) == 0 && !std::ferror(file);
}

}  // namespace mur::codec
