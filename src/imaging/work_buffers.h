// The four document-sized 8-bit work buffers that filters, fills, text,
// scripts and the clipboard work on: source and destination RGBA32 and
// RGB24, each absent or exactly document-sized, rows packed.
#pragma once

#include <cstdint>

namespace mur {

enum class WorkBuffer { Source32, Dest32, Source24, Dest24 };

// A fresh buffer of the document's size (the old one goes first), zeroed so
// nothing depends on old memory; the sources are filled from the current
// layer. Throws std::bad_alloc when it cannot be had (it is then absent).
void allocateWorkBuffer(WorkBuffer which);
void freeWorkBuffer(WorkBuffer which) noexcept;
// The buffer when it exists at the document's size, else null.
uint8_t *workBuffer(WorkBuffer which);

// Refills the source RGBA32 buffer from the current layer, if both exist.
void updateSourceBuffer32();
// Copies a document-sized RGBA32 image in, if both exist.
void setWorkBuffer32(WorkBuffer which, const uint8_t *rgba32);
// Scales the source RGBA32 buffer's alpha by the mask, when it is enabled.
void applyMaskToSourceAlpha();

}  // namespace mur
