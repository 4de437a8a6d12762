// Pictures to and from the clipboard in its bitmap form: copies are written
// as 32-bit bitmaps with alpha (so alpha survives a round trip); pastes are
// decoded in full before they replace the staging image.
#pragma once

#include <cstdint>

namespace mur {

// Places a packed width x height RGBA32 picture on the clipboard; false when
// it is empty, too large for one bitmap, or the clipboard refused it.
// Throws std::bad_alloc when the block cannot be had.
bool placeRGBA32OnClipboard(const uint8_t *rgba32, int32_t width, int32_t height);

// The clipboard's bitmap into the staging image. A clipboard without a
// bitmap, or one that does not decode (every header field, size and length
// is checked first), leaves the staging image as it was: false.
bool readClipboardToStaging();

// The staging image onto the clipboard as it is; false without one.
bool placeStagingOnClipboard();

// MUR_ToClipboardFromFile and MUR_FromClipboardToFile.
int32_t copyFileToClipboard(const char *path);
void pasteClipboardToFile(const char *path, const char *extension, int32_t dpi);

}  // namespace mur
