// Image files and the staging image.
#include "core/engine_state.h"
#include "exports/guard.h"
#include "io/image_files.h"
#include "io/staging_image.h"
#include "platform/safe_file.h"

using namespace mur;

namespace {
// Moves pictures between files, host buffers and one staging image held by the engine.
// MUR_ReadFromFile fills the staging image; the host then asks for its width and height, copies
// the pixels out or has them placed, and deletes it. The sized reads and the buffer writes take
// the host's memory directly, with a final 3 or 4 for the bytes per pixel.
uint8_t *bytes(void *p) { return static_cast<uint8_t *>(p); }
// The const overload lets the write calls pass their input on as read-only.
const uint8_t *bytes(const void *p) { return static_cast<const uint8_t *>(p); }
}  // namespace

// Read the width and height before fetching pixels, because MUR_GetNewRGBA32 receives only a
// pointer. With packed rows, a 200 by 100 image needs 80000 bytes as RGBA32 and 60000 as RGB24.
MUR_EXPORT int32_t MUR_GetNewRGBAWidth(void) { return engine().staging.width; }

MUR_EXPORT int32_t MUR_GetNewRGBAHeight(void) { return engine().staging.height; }

MUR_EXPORT void MUR_DeleteNewRGBA(void) { guard("DeleteNewRGBA Excpt", [] { deleteStagingImage(); }); }

MUR_EXPORT int32_t MUR_IsNewRGBA32Transparent(void) { return stagingIsTransparent() ? 1 : 0; }

MUR_EXPORT void MUR_SetInNewRGBA(void) { placeStagingImage(); }

MUR_EXPORT void MUR_GetNewRGBA32(void *dst) { copyStagingRGBA32(bytes(dst)); }

MUR_EXPORT void MUR_GetNewRGBA24(void *dst) { copyStagingRGB24(bytes(dst)); }

// The buffer follows the requested size, not that of the staging image: 64 by 48 needs 64 * 48 * 3
// = 9216 bytes with packed rows.
MUR_EXPORT void MUR_GetResizedNewRGBA24(void *dst, int32_t width, int32_t height) {
  guard("GetResizedNewRGB24 Excpt", [&] { copyStagingResizedRGB24(bytes(dst), width, height); });
}

MUR_EXPORT int32_t MUR_ReadFromFile(const char *path) {
  return guardResult("ReadFromFile Excpt", 0, [&] { return readFileToStaging(path); });
}

// The 3 asks for RGB pixels. The RGBA32 variant makes the same call with 4, so dst must be a third
// larger there.
MUR_EXPORT int32_t MUR_ReadFromFileRGB24(void *dst, int32_t width, int32_t height, const char *path) {
  return readFileSized(bytes(dst), width, height, path, 3);
}

MUR_EXPORT int32_t MUR_ReadFromFileRGBA32(void *dst, int32_t width, int32_t height, const char *path) {
  return readFileSized(bytes(dst), width, height, path, 4);
}

MUR_EXPORT int32_t MUR_GetDPIFromFile(const char *path) { return dpiOfFile(path); }

MUR_EXPORT int32_t MUR_WriteToFileRGB24(const void *rgb24, int32_t width, int32_t height, const char *path,
                                        const char *extension, int32_t dpi) {
  return guardResult("WriteToFileRGB24 Excpt", 0,
                     [&] { return writeBufferToFile(bytes(rgb24), width, height, path, extension, dpi, 3); });
}

MUR_EXPORT int32_t MUR_WriteToFileRGBA32(const void *rgba32, int32_t width, int32_t height, const char *path,
                                         const char *extension, int32_t dpi) {
  return writeBufferToFile(bytes(rgba32), width, height, path, extension, dpi, 4);
}

// The result is 0 either way, so it says nothing about success; a caught failure shows only in the
// last-error text. The same holds for the RGB32, thumbnail and web picture calls below.
MUR_EXPORT int32_t MUR_SavePageToFileRGB24(const char *path, const char *extension, int32_t dpi) {
  guard("MUR_SavePageToFileRGB24 Excpt", [&] { savePageToFile(path, extension, dpi, 3); });
  return 0;
}

MUR_EXPORT int32_t MUR_SavePageToFileRGB32(const char *path, const char *extension, int32_t dpi) {
  guard("MUR_SavePageToFileRGB32 Excpt", [&] { savePageToFile(path, extension, dpi, 4); });
  return 0;
}

MUR_EXPORT int32_t MUR_MakeThumbnail(const char *source, const char *destination, int32_t size) {
  guard("MakeThumbnails Excpt", [&] { makeThumbnail(source, destination, size); });
  return 0;
}

MUR_EXPORT int32_t MUR_MakeWebPic(const char *source, const char *destination, int32_t maxWidth, int32_t maxHeight) {
  guard("MakeWebPic Excpt", [&] { makeWebPicture(source, destination, maxWidth, maxHeight); });
  return 0;
}

// Here the result does carry meaning: 1 if the rename succeeded, 0 if not.
MUR_EXPORT int32_t MUR_RenameFile(const char *oldPath, const char *newPath) {
  return platform::renameNoReplace(oldPath, newPath) ? 1 : 0;
}
