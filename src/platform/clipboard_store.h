// The clipboard: one device-independent bitmap (CF_DIB: an information
// header, masks, palette and bits packed together) held in the process. A
// host that has a desktop clipboard installs an exchange: every block the
// engine places is offered to it, and every read fetches the desktop's
// bitmap first, so the desktop stays the one clipboard.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/alloc.h"

namespace mur::platform {

// The host's exchange, as the public header declares it (MUR_ClipboardHost).
struct ClipboardHost {
  int32_t (*publish)(void *context, const void *dib, int32_t size) = nullptr;
  int32_t (*fetch)(void *context, void *dst, int32_t capacity) = nullptr;
  void *context = nullptr;
};

// Null removes the exchange: the clipboard is the process's own.
void setClipboardHost(const ClipboardHost *host) noexcept;

// The clipboard takes the block (which must hold size bytes); false when
// the host refused it or the block is empty. The clipboard is emptied
// first, as any new content replaces the old.
bool placeClipboardDib(Buffer<uint8_t> &&block, size_t size);

// The clipboard's bitmap, valid until the next clipboard call; false when
// it holds none. With a host, the desktop's bitmap replaces the block held
// here (a host that answers 0 or less has none).
bool clipboardDib(const uint8_t *&data, size_t &size);

// Empties the clipboard held here (the desktop's is not touched).
void emptyClipboard() noexcept;

}  // namespace mur::platform
