// The clipboard and screen capture.
#include "document/clipboard_ops.h"
#include "exports/guard.h"
#include "io/clipboard.h"
#include "io/screen_capture.h"
#include "murlib.h"
#include "platform/clipboard_store.h"

using namespace mur;

namespace {
// Exports without a failure text still keep failures from the host.
constexpr const char *kNoText = nullptr;
}  // namespace

// A null host clears the registration. Otherwise the two callbacks and their context are repacked
// into the platform layer's own struct, so that layer need not take the public type.
MUR_EXPORT void MUR_SetClipboardHost(const MUR_ClipboardHost *host) {
  if (!host) {
    platform::setClipboardHost(nullptr);
    return;
  }
  // This struct lives on the stack and is passed by address, so setClipboardHost must copy its
  // values before returning; a kept pointer would dangle.
  const platform::ClipboardHost h{host->publish, host->fetch, host->context};
  platform::setClipboardHost(&h);
}

MUR_EXPORT void MUR_ToClipboard(void) { guard(kNoText, [] { copyLayerToClipboard(); }); }

// The last two arguments are a second corner, while MUR_RGBA32ToClipboardRect takes a width and
// height. The same four numbers can therefore describe different areas in the two calls.
MUR_EXPORT void MUR_ToClipboardRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  guard("ToClipBoardRect Excpt", [&] { copyLayerRectToClipboard(x0, y0, x1, y1); });
}

MUR_EXPORT void MUR_RGBA32ToClipboardRect(void *rgba32, int32_t x, int32_t y, int32_t width, int32_t height,
                                          int32_t applyMask) {
  guard(kNoText, [&] { copyBufferToClipboard(static_cast<uint8_t *>(rgba32), x, y, width, height, applyMask); });
}

MUR_EXPORT int32_t MUR_ToClipboardFromFile(const char *path) {
  return guardResult(kNoText, 0, [&] { return copyFileToClipboard(path); });
}

// The bool becomes 1 or 0. A caught failure also gives 0, so the result alone does not tell it
// from an unsuccessful read.
MUR_EXPORT int32_t MUR_FromClipboard(void) {
  return guardResult("FromClipBoard Excpt", 0, [] { return readClipboardToStaging() ? 1 : 0; });
}

MUR_EXPORT void MUR_FromClipboardToFile(const char *path, const char *extension, int32_t dpi) {
  guard(kNoText, [&] { pasteClipboardToFile(path, extension, dpi); });
}

MUR_EXPORT int32_t MUR_FromClipboardInto(int32_t x, int32_t y, int32_t centred) {
  return guardResult("FromClipBoardInto Excpt", 0, [&] { return pasteInto(x, y, centred); });
}

// The result is 0 whether or not the paste worked, so a host has to look at the last-error text.
// The scale is a float factor here, while the EX2 calls take an integer size.
MUR_EXPORT int32_t MUR_FromClipboardIntoEX(int32_t x, int32_t y, float scale, int32_t angle, int32_t centred,
                                           int32_t smooth) {
  guard("FromClipBoardIntoEX Excpt", [&] { pasteScaledTurned(x, y, scale, angle, centred, smooth); });
  return 0;
}

MUR_EXPORT int32_t MUR_FromClipboardIntoEX2(int32_t x, int32_t y, int32_t size, int32_t angle, int32_t centred,
                                            int32_t smooth, int32_t opacity) {
  guard("FromClipBoardIntoEX Excpt", [&] { pasteFitted(x, y, size, angle, centred, smooth, opacity); });
  return 0;
}

// Runs the same paste as MUR_FromClipboardIntoEX2 with opacity fixed at 255. The shorter argument
// list needs its own symbol, because C linkage does not allow overloads.
MUR_EXPORT int32_t MUR_FromClipboardIntoEX2_1602(int32_t x, int32_t y, int32_t size, int32_t angle, int32_t centred,
                                                 int32_t smooth) {
  guard("FromClipBoardIntoEX Excpt", [&] { pasteFitted(x, y, size, angle, centred, smooth, 255); });
  return 0;
}

MUR_EXPORT int32_t MUR_ScreenCapture(void) {
  return guardResult("ScreenCapture Excpt", 0, [] { return captureScreenToStaging() ? 1 : 0; });
}

// Passes on the integer from captureScreenIntoLayer unchanged, where MUR_ScreenCapture maps a bool
// to 1 or 0.
MUR_EXPORT int32_t MUR_ScreenCaptureInto(void) {
  return guardResult("ScreenCaptureInto Excpt", 0, [] { return captureScreenIntoLayer(); });
}
