// Image brushes: pictures the dabs stamp through the blend buffer.
#include "brush/image_brush.h"
#include "document/clipboard_brush.h"
#include "exports/guard.h"

using namespace mur;

namespace {
// The copy-from operations report nothing, but keep failures from the host.
constexpr const char *kNoText = nullptr;
}  // namespace

// Takes a single picture, while MUR_LoadImageBrushArray below takes a strip of frames.
MUR_EXPORT void MUR_LoadImageBrush(const char *path) {
  guard("LoadImageBrush Excpt", [&] { loadImageBrushFile(path); });
}

// The pixels are only read. With packed rows the buffer holds width * height * 4 bytes, so a 32 by
// 32 brush takes 4096.
MUR_EXPORT void MUR_LoadImageBrushFromRGBA32(const void *rgba32, int32_t width, int32_t height) {
  guard("LoadImageBrushFromRGBA32 Excpt",
        [&] { loadImageBrushRGBA32(static_cast<const uint8_t *>(rgba32), width, height); });
}

MUR_EXPORT void MUR_LoadImageBrushArray(const char *path) {
  guard("LoadImageBrushArray Excpt", [&] { loadImageBrushStrip(path); });
}

// Copies a frame of the strip, so MUR_LoadImageBrushArray has to come first. The position is a
// float and goes on unrounded.
MUR_EXPORT void MUR_CopyFromImageBrushArray(float position) {
  guard(kNoText, [&] { copyImageBrushFrame(position); });
}

MUR_EXPORT void MUR_FromClipboardToImageBrush(int32_t side) {
  guard("FromClipBoardToImageBrush Excpt", [&] { clipboardToImageBrush(side); });
}

MUR_EXPORT void MUR_FillImageBrush(int32_t red, int32_t green, int32_t blue) {
  guard("FillImageBrush Excpt", [&] { fillImageBrush(red, green, blue); });
}

MUR_EXPORT void MUR_ColorImageBrush(int32_t red, int32_t green, int32_t blue) {
  guard("ColorImageBrush Excpt", [&] { colourImageBrush(red, green, blue); });
}

// Copies from the blend buffer into the image brush; MUR_CopyFromImageBrush goes the other way.
MUR_EXPORT void MUR_CopyToImageBrush(void) { guard("CopyToImageBrush Excpt", [] { copyBlendBufferToImageBrush(); }); }

MUR_EXPORT void MUR_SaveImageBrush(const char *path) {
  guard("SaveImageBrush Excpt", [&] { saveImageBrush(path); });
}

// No size is passed, so the target size has to come from engine state set by earlier calls.
MUR_EXPORT void MUR_SizeImageBrush(void) { guard("SizeImageBrush Excpt", [] { sizeImageBrush(); }); }

MUR_EXPORT void MUR_RotateImageBrush(int32_t degrees) {
  guard("RotateImageBrush Excpt", [&] { rotateImageBrush(degrees); });
}

MUR_EXPORT void MUR_CopyFromImageBrush(int32_t keep) { guard(kNoText, [&] { copyImageBrushToBlendBuffer(keep); }); }

// There is no angle argument, unlike MUR_RotateImageBrush, so the rotation has to come from state
// already held by the engine.
MUR_EXPORT void MUR_CopyFromImageBrushRotate(int32_t keep) {
  guard(kNoText, [&] { copyRotatedImageBrushToBlendBuffer(keep); });
}
