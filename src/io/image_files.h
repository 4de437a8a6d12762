// Reading files into the staging image or a caller's buffer, and writing
// buffers, the flattened page, thumbnails and web pictures to files. The
// format of a write is chosen by the extension (with its dot, case ignored),
// that of a read by the file's content.
#pragma once

#include <cstdint>

namespace mur {

// 1 when the file was read into a new staging image.
int32_t readFileToStaging(const char *path);
// 1 when the file decodes to exactly width x height and was copied out as
// packed RGB24 (bytesPerPixel 3) or RGBA32 (4).
int32_t readFileSized(uint8_t *dst, int32_t width, int32_t height, const char *path, int bytesPerPixel);
// The file's resolution snapped to 72, 96, 150, 200, 300, 450 or 600.
int32_t dpiOfFile(const char *path);

// The writers' results: 1 when written, 0 for an extension they do not
// take or a failed write (a failed write leaves any old file as it was).
int32_t writeBufferToFile(const uint8_t *pixels, int32_t width, int32_t height, const char *path,
                          const char *extension, int32_t dpi, int channels);
// The page line by line: two lines of memory however large the page.
void savePageToFile(const char *path, const char *extension, int32_t dpi, int channels);
void makeThumbnail(const char *source, const char *destination, int32_t size);
void makeWebPicture(const char *source, const char *destination, int32_t maxWidth, int32_t maxHeight);

}  // namespace mur
