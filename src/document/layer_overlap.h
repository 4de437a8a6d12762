// The current layer meeting document-sized 8-bit buffers and pictures
// placed on it. A current layer left at another size (by a re-size) takes
// part only where it overlaps the document: nothing outside it is read or
// written, and nothing of it outside the document is touched.
#pragma once

#include <cstdint>

#include "imaging/work_buffers.h"

namespace mur {

// Allocates the source RGBA32 work buffer (Source32) with the current
// layer's pixels where they overlap the document, transparent elsewhere.
// Throws std::bad_alloc when it cannot be had.
uint8_t *sourceBufferFromCurrentLayer();

// Blends a packed width x height RGBA32 picture into the current layer with
// its top-left corner at (x, y): Normal mode, opacity 0-256 (255 and above
// full), the layer's alpha lock honoured, only the part over the layer.
// Throws std::bad_alloc when the RGBA64 copy cannot be had.
void mergeRGBA32IntoCurrentLayer(const uint8_t *rgba32, int32_t width, int32_t height, int64_t x, int64_t y,
                                 uint32_t opacity);

// Frees a work buffer when the scope ends, whatever way it ends.
class WorkBufferScope {
 public:
  explicit WorkBufferScope(WorkBuffer which) : which_(which) {}
  ~WorkBufferScope();
  WorkBufferScope(const WorkBufferScope &) = delete;
  WorkBufferScope &operator=(const WorkBufferScope &) = delete;

 private:
  WorkBuffer which_;
};

}  // namespace mur
