// The engine's twenty own filters, selected by exact name, on 8-bit RGBA
// buffers (rows of 4 x width bytes). Parameters travel through the
// process-wide FilterContext: levels are the caller's integers x 0.001, the
// tint its integers / 255; options and switches are stored unchanged.
#pragma once

#include <cstdint>

namespace mur {

// Runs the named filter on the document-sized RGBA32 work buffers (source
// and destination). 0, with nothing done, when either is absent; 1
// otherwise. With inPlace 0 the destination starts as a copy of the source.
int32_t ApplyNamedFilterToWorkBuffers(const char *name, uint8_t inPlace, int32_t level1, int32_t level2,
                                      int32_t level3, int32_t level4, int32_t level5, int32_t level6,
                                      int32_t option1, int32_t option2, uint8_t switch1, uint8_t switch2,
                                      uint8_t switch3, uint8_t switch4, uint8_t switch5, uint8_t switch6,
                                      int32_t red, int32_t green, int32_t blue);

// The same on two caller buffers of width x height pixels. Nothing happens
// for a null buffer, a size of 0 or less, or a buffer beyond 2^31 bytes.
void ApplyNamedFilterToBuffers(uint8_t *source, uint8_t *destination, int32_t width, int32_t height,
                               const char *name, uint8_t inPlace, int32_t level1, int32_t level2, int32_t level3,
                               int32_t level4, int32_t level5, int32_t level6, int32_t option1, int32_t option2,
                               uint8_t switch1, uint8_t switch2, uint8_t switch3, uint8_t switch4, uint8_t switch5,
                               uint8_t switch6, int32_t red, int32_t green, int32_t blue);

// Runs the filter whose name matches exactly (case-sensitive) on the buffers
// already in the context. 1 when a filter ran, 0 for an unknown name.
int32_t ApplyNamedFilter(const char *name);

}  // namespace mur
