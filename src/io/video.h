// Writing AVI video: one video open at a time, frames appended from BMP
// files or RGB24 buffers. The encoder is the host's codec setting
// (MUR_SetAVICodec), read on each video's first frame where the platform
// showed its compression dialog; a codec that cannot be used is taken as a
// cancelled dialog: the video then keeps no frames until it is closed.
#pragma once

#include <cstdint>

namespace mur {

// Creates the file and makes it the open video, finishing any video open
// before; 0 (the open video kept) for a period of 0 or less or a file that
// cannot be created.
int32_t createVideo(const char *path, int32_t periodMs);
// 1 when the frame was written; 0 with no video open, for a frame that
// cannot be read or whose size differs from the video's first frame, and
// for every frame once the video has failed.
int32_t writeVideoFrameFromBMP(const char *path);
int32_t writeVideoFrameRGB24(const uint8_t *rgb24, int32_t width, int32_t height);
// Finishes and forgets the open video, if any.
void closeVideo();

// An FFmpeg encoder name; null or "" is uncompressed BGR24.
void setVideoCodec(const char *name);

}  // namespace mur
