// GIF reading: the first frame, on a canvas of the logical screen (grown to
// hold the frame when a writer made the screen too small). Pixels outside
// the frame and of its transparent colour are transparent black.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>

#include "outside/codecs/tiff_gif_codecs.h"

namespace mur::codec {
namespace {

// The file bytes and the read position. giflib gets a pointer to this through UserData, so it must
// outlive the GifHandle; both callers declare it first, which destroys it last.
struct MemorySource {
  const uint8_t *data;
  size_t size, pos;
};

// giflib's read callback. It hands over what is left when n asks for more: with 10 bytes left and
// n = 16 it copies 10, and the next call returns 0, which giflib takes as a failed read.
int readFromMemory(GifFileType *gif, GifByteType *buf, int n) {
  auto *s = static_cast<MemorySource *>(gif->UserData);
  if (n <= 0 || s->pos >= s->size) return 0;
  const size_t take = size_t(n) < s->size - s->pos ? size_t(n) : s->size - s->pos;
  std::memcpy(buf, s->data + s->pos, take);
  s->pos += take;
  return int(take);
}

struct GifCloser {
  void operator()(GifFileType *gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

// Kept in 64 bits so that sums such as left + width cannot overflow. colours points into the
// GifFileType and is valid only while its handle is open; a transparent of -1 matches no pixel
// index.
struct FirstFrame {
  int64_t left = 0, top = 0, width = 0, height = 0;
  int64_t canvasWidth = 0, canvasHeight = 0;
  bool interlaced = false;
  int transparent = -1;
  const ColorMapObject *colours = nullptr;
};

// Walks the records to the first image descriptor, keeping the graphic
// control extension that comes before it.
bool findFirstFrame(GifFileType *gif, FirstFrame &f) {
  for (;;) {
    GifRecordType type;
    if (DGifGetRecordType(gif, &type) == GIF_ERROR) return false;
    if (type == IMAGE_DESC_RECORD_TYPE) break;
    if (type != EXTENSION_RECORD_TYPE) return false;  // the trailer before any picture, or garbage
    int code = 0;
    GifByteType *block = nullptr;
    if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return false;
    // block[0] is the length, so the fields start at block[1]: its bit 0 says whether block[4] is
    // a transparent index. A later control extension without that bit sets -1 again.
    if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) f.transparent = (block[1] & 1) ? block[4] : -1;
    // All sub-blocks have to be read, up to the null that ends them, before the next record type
    // can be asked for.
    while (block)
      if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return false;
  }
  if (DGifGetImageDesc(gif) == GIF_ERROR) return false;
  const GifImageDesc &d = gif->Image;
  f.left = d.Left, f.top = d.Top, f.width = d.Width, f.height = d.Height;
  f.interlaced = d.Interlace;
  // The frame's own colour map wins over the one of the screen.
  f.colours = d.ColorMap ? d.ColorMap : gif->SColorMap;
  if (f.left < 0 || f.top < 0 || f.width < 1 || f.height < 1 || !f.colours || !f.colours->Colors) return false;
  // A screen 100 wide with a frame 90 wide at left 20 gives a canvas of 110, so decodeFrame can
  // place each row without clipping.
  f.canvasWidth = std::max<int64_t>(gif->SWidth, f.left + f.width);
  f.canvasHeight = std::max<int64_t>(gif->SHeight, f.top + f.height);
  return acceptableSize(f.canvasWidth, f.canvasHeight);
}

GifHandle open(MemorySource &source) {
  int error = 0;
  return GifHandle(DGifOpen(&source, readFromMemory, &error));
}

bool decodeFrame(GifFileType *gif, const FirstFrame &f, Picture &out) {
  Buffer<GifPixelType> line;
  if (!line.tryAllocate(size_t(f.width))) return false;
  // First row and step of each interlace pass. For a height of 10 the rows arrive as 0, 8, then 4,
  // then 2, 6, then 1, 3, 5, 7, 9.
  static constexpr int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
  const int passes = f.interlaced ? 4 : 1;
  const int count = f.colours->ColorCount;
  for (int pass = 0; pass < passes; ++pass) {
    for (int64_t y = f.interlaced ? kStart[pass] : 0; y < f.height; y += f.interlaced ? kStep[pass] : 1) {
      if (DGifGetLine(gif, line.data(), int(f.width)) == GIF_ERROR) return false;
      uint8_t *p = out.rgba.data() + (size_t(f.top + y) * size_t(out.width) + size_t(f.left)) * 4;
      for (int64_t x = 0; x < f.width; ++x, p += 4) {
        const int i = line[size_t(x)];
        if (i == f.transparent) continue;  // stays transparent
        if (i < count) {
          const GifColorType &c = f.colours->Colors[i];
          p[0] = c.Red, p[1] = c.Green, p[2] = c.Blue;
        }  // an index past the colour map: black
        p[3] = 255;
      }
    }
  }
  return true;
}

}  // namespace

bool decodeGif(const uint8_t *data, size_t size, Picture &out) {
  MemorySource source{data, size, 0};
  GifHandle gif = open(source);
  FirstFrame f;
  if (!gif || !findFirstFrame(gif.get(), f) || !allocatePicture(out, f.canvasWidth, f.canvasHeight)) return false;
  // decodeFrame skips transparent pixels, leaves black ones' colour bytes alone and never visits
  // pixels outside the frame, so all of them rely on this clearing.
  out.rgba.zero();
  out.resolution = Resolution{};
  return decodeFrame(gif.get(), f, out);
}

// Reports the canvas size, the same as decodeGif would give, without reading the pixel data. out
// is written only on success.
bool readGifInfo(const uint8_t *data, size_t size, PictureInfo &out) {
  MemorySource source{data, size, 0};
  GifHandle gif = open(source);
  FirstFrame f;
  if (!gif || !findFirstFrame(gif.get(), f)) return false;
  out.width = int32_t(f.canvasWidth);
  out.height = int32_t(f.canvasHeight);
  out.resolution = Resolution{};
  return true;
}

}  // namespace mur::codec
