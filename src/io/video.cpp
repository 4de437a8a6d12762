/*
 * Keeps one open video and the codec name in a static state. Creating a video only opens the file;
 * the first frame fixes the stream's size and starts the encoder, and both frame writers convert
 * to packed BGR24 and meet in append. Once the stream, the encoder or a write fails, the video
 * refuses further frames until it is closed or replaced.
 */
#include "io/video.h"

#include <memory>
#include <string>

#include "outside/codecs/image_codec.h"
#include "platform/avi_writer.h"

namespace mur {
namespace {

// The AVI writer record.
struct Video {
  std::unique_ptr<platform::AviWriter> file;
  int32_t period = 0;
  int32_t frames = 0;
  bool streamMade = false, compressed = false, failed = false;
  int32_t width = 0, height = 0;  // the first frame's
};

struct VideoState {
  std::unique_ptr<Video> open;
  std::string codec;  // "" = uncompressed
};

VideoState &video() {
  static VideoState v;
  return v;
}

// Bounds each side before the 64-bit product is compared, so the buffer size computed afterwards
// starts from a limited frame.
bool sizeWeTake(int32_t width, int32_t height) {
  return width >= 1 && height >= 1 && width <= codec::kMaxSide && height <= codec::kMaxSide &&
         int64_t(width) * height <= codec::kMaxPixels;
}

// The stream and its encoder, made on the first frame.
void prepare(Video &v, int32_t width, int32_t height) {
  if (!v.streamMade) {
    if (!v.file->describeStream(width, height, v.period)) {
      v.failed = true;
      return;
    }
    v.streamMade = true;
    v.width = width;
    v.height = height;
  }
  // The codec is read here, so a name set after createVideo but before the first frame still
  // counts; a later change affects only the next video.
  if (!v.file->chooseEncoder(video().codec.c_str())) {
    v.failed = true;
    return;
  }
  v.compressed = true;
}

// Appends a frame of BGR24 rows, top row first.
int32_t append(const uint8_t *bgr24, int32_t width, int32_t height) {
  Video *v = video().open.get();
  if (!v || v->failed) return 0;
  if (!v->compressed) prepare(*v, width, height);
  if (v->failed) return 0;
  // Refuses just this frame: failed stays false, so a following frame of the right size is still
  // written.
  if (width != v->width || height != v->height) return 0;  // a video has one frame size
  if (!v->file->writeFrame(bgr24, ptrdiff_t(width) * 3)) {
    v->failed = true;
    return 0;
  }
  ++v->frames;
  return 1;
}

}  // namespace

int32_t createVideo(const char *path, int32_t periodMs) {
  if (periodMs <= 0) return 0;
  auto file = platform::AviWriter::create(path);
  if (!file) return 0;
  auto fresh = std::make_unique<Video>();
  fresh->file = std::move(file);
  fresh->period = periodMs;
  // Done only after the new file and record exist, so a failure above leaves the previous video
  // open.
  closeVideo();  // the video open until now is finished, not abandoned
  video().open = std::move(fresh);
  return 1;
}

int32_t writeVideoFrameFromBMP(const char *path) {
  if (!video().open || !path) return 0;
  Buffer<uint8_t> file;
  codec::Picture picture;
  if (!codec::readWholeFile(path, file) ||
      codec::detectFileType(file.data(), file.size()) != codec::FileType::BMP ||
      !codec::decode(codec::FileType::BMP, file.data(), file.size(), picture))
    return 0;
  Buffer<uint8_t> bgr;
  // The decoded picture is RGBA; alpha is dropped and red and blue change places, so 10, 20, 30,
  // 255 becomes 30, 20, 10.
  if (!bgr.tryAllocate(size_t(picture.width) * size_t(picture.height) * 3)) return 0;
  const uint8_t *p = picture.rgba.data();
  for (size_t i = 0, n = size_t(picture.width) * size_t(picture.height); i < n; ++i, p += 4)
    bgr[3 * i] = p[2], bgr[3 * i + 1] = p[1], bgr[3 * i + 2] = p[0];
  return append(bgr.data(), picture.width, picture.height);
}

int32_t writeVideoFrameRGB24(const uint8_t *rgb24, int32_t width, int32_t height) {
  if (!video().open || !rgb24 || !sizeWeTake(width, height)) return 0;
  Buffer<uint8_t> bgr;
  if (!bgr.tryAllocate(size_t(width) * size_t(height) * 3)) return 0;
  for (size_t i = 0, n = size_t(width) * size_t(height); i < n; ++i)
    bgr[3 * i] = rgb24[3 * i + 2], bgr[3 * i + 1] = rgb24[3 * i + 1], bgr[3 * i + 2] = rgb24[3 * i];
  return append(bgr.data(), width, height);
}

void closeVideo() {
  if (auto &v = video().open) {
    // Must come before the reset, which destroys the writer.
    v->file->finish();
    v.reset();
  }
}

void setVideoCodec(const char *name) { video().codec = name ? name : ""; }

}  // namespace mur
