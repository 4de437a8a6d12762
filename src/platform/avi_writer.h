// AVI files through FFmpeg: one video stream of key frames.
//
// The life of a file follows the platform's AVI services: the file is
// created first, the stream is described on the first frame, an encoder is
// then chosen for it (in place of the compression dialog), and frames are
// encoded one by one. A file whose encoder was never chosen is still
// finished with its stream described and no frames.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace mur::platform {

class AviWriter {
 public:
  // Creates (or truncates) the file at path, taken as a plain file name
  // (never as an FFmpeg protocol or device); null when it cannot be opened.
  static std::unique_ptr<AviWriter> create(const char *path);
  ~AviWriter();  // finishes the file
  AviWriter(const AviWriter &) = delete;
  AviWriter &operator=(const AviWriter &) = delete;

  // The stream: width x height pixels, one frame every periodMs
  // milliseconds (time scale periodMs, rate 1000). Once only.
  bool describeStream(int32_t width, int32_t height, int32_t periodMs);
  // The encoder by FFmpeg's name; "" or "rawvideo" stores uncompressed
  // BGR24. False when FFmpeg has no such encoder, the AVI container cannot
  // hold its output, or it cannot be opened for the stream.
  bool chooseEncoder(const char *name);
  // One frame of rows of BGR24, top row first, stride bytes apart, at the
  // stream's size; encoded as a key frame.
  bool writeFrame(const uint8_t *bgr24, ptrdiff_t stride);
  // Drains the encoder and completes the file; false when a write failed.
  bool finish();

 private:
  AviWriter() = default;
  struct State;
  std::unique_ptr<State> s_;
};

}  // namespace mur::platform
