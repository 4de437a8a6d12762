// Document lifecycle, last error, host memory and the display-changed flag.
#include <cstring>

#include "core/alloc.h"
#include "core/engine_state.h"
#include "core/parallel.h"
#include "document/document.h"
#include "core/progress.h"
#include "exports/guard.h"

using namespace mur;

// Opens, resizes and closes the document, and offers the services a host needs around it: last
// error, progress callback, memory blocks, display flag and thread count. The three lifecycle
// calls return nothing and run under guard, so a host learns of a failure from MUR_GetLastError.
// Blocks from MUR_Alloc go back through MUR_Free.
MUR_EXPORT void MUR_CreateImage(void *hostWindow, int32_t width, int32_t height, int32_t maxBrushSize,
                                int32_t reserved) {
  guard("CreateImage Excpt", [&] { createImage(hostWindow, width, height, maxBrushSize, reserved); });
}

MUR_EXPORT void MUR_NewSize(void *hostWindow, int32_t width, int32_t height, int32_t maxBrushSize,
                            int32_t reserved) {
  guard("NewSize Excpt", [&] { newSize(hostWindow, width, height, maxBrushSize, reserved); });
}

MUR_EXPORT void MUR_DeleteImage(void) { guard("DeleteImage Excpt", [] { deleteImage(); }); }

MUR_EXPORT void MUR_SetLastError(const char *text) { setLastError(text); }
MUR_EXPORT void MUR_SetProgressCallback(MUR_ProgressCallback callback, void *user) {
  progress::install(callback, user);
}

MUR_EXPORT const char *MUR_GetLastError(void) { return lastError(); }

// Negative sizes are refused before the cast, since size_t(-1) would be the largest possible
// request.
MUR_EXPORT void *MUR_Alloc(int32_t size) { return size < 0 ? nullptr : allocateBytes(size_t(size)); }

MUR_EXPORT void MUR_Free(void *block) { releaseBytes(block); }

MUR_EXPORT void MUR_Memcpy(void *dst, const void *src, int32_t count) {
  // The sign is tested before the cast, because a count of -1 would become a huge size_t. The two
  // ranges must not overlap, as memcpy requires.
  if (dst && src && count > 0) std::memcpy(dst, src, size_t(count));
}

// Returns its argument unchanged, so a host can obtain a buffer's address as a value.
MUR_EXPORT void *BankAdrs(void *pointer) { return pointer; }

MUR_EXPORT void MUR_NotifyDisplayChanged(void) { engine().displayChanged = true; }

// Reading consumes the flag: after a notification the first call gives 1 and the next 0. Several
// notifications before a read count as one.
MUR_EXPORT int32_t MUR_IsDisplayChanged(void) {
  const bool changed = engine().displayChanged;
  engine().displayChanged = false;
  return changed ? 1 : 0;
}

// Extension: threads inside one operation (results are the same bytes for any count).
MUR_EXPORT int32_t MUR_SetThreadCount(int32_t count) { return parallel::setThreadCount(count); }
