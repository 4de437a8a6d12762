// Host window and system queries: start directory, appearance, memory,
// composition, system events and the system folder.
#include "exports/guard.h"
#include "io/system_queries.h"

using namespace mur;

MUR_EXPORT int32_t MUR_SetStartDir(const char *path) {
  // The export answers 0 whatever happens to the path, so the result is no sign of success.
  setStartDirectory(path);
  return 0;
}

// This getter and the four after it each read one field of the record that appearance() gives.
MUR_EXPORT int32_t MUR_GetWindowBackgroundColor(void) { return appearance().background; }
MUR_EXPORT int32_t MUR_GetWindowTextColor(void) { return appearance().text; }
MUR_EXPORT int32_t MUR_GetWindowCaptionSize(void) { return appearance().caption; }
MUR_EXPORT int32_t MUR_GetWindowSmallCaptionSize(void) { return appearance().smallCaption; }
MUR_EXPORT int32_t MUR_GetWindowFixedFrameSize(void) { return appearance().fixedFrame; }

MUR_EXPORT void MUR_SetWindowAppearance(int32_t background, int32_t text, int32_t caption, int32_t smallCaption,
                                        int32_t fixedFrame) {
  // The braces fill the record by position. The five values share one type, so the order here must
  // follow the field order or colours and sizes would be exchanged without a compile error.
  setAppearance({background, text, caption, smallCaption, fixedFrame});
}

// The six memory queries share memoryFigure and differ only in the selector, so a change of unit
// or rounding belongs there. Results are limited to 32 signed bits.
MUR_EXPORT int32_t MUR_GetTotalPhyMemory(void) { return memoryFigure(MemoryFigure::TotalPhysical); }
MUR_EXPORT int32_t MUR_GetAvailPhyMemory(void) { return memoryFigure(MemoryFigure::AvailablePhysical); }
MUR_EXPORT int32_t MUR_GetTotalPgMemory(void) { return memoryFigure(MemoryFigure::TotalPaging); }
MUR_EXPORT int32_t MUR_GetAvailPgMemory(void) { return memoryFigure(MemoryFigure::AvailablePaging); }
MUR_EXPORT int32_t MUR_GetTotalVirMemory(void) { return memoryFigure(MemoryFigure::TotalVirtual); }
MUR_EXPORT int32_t MUR_GetAvailVirMemory(void) { return memoryFigure(MemoryFigure::AvailableVirtual); }

MUR_EXPORT int32_t MUR_IsCompositionEnabled(void) { return isCompositionEnabled(); }

// The second value is 32 bits wide, narrower than WPARAM on 64-bit Windows, so a pointer-sized
// value does not fit.
MUR_EXPORT void MUR_NotifySystemEvent(int32_t message, int32_t wParam) { notifySystemEvent(message, wParam); }

// The pointer from systemFolder is returned as it is, with no copy made here, so its lifetime is
// decided by that function.
MUR_EXPORT const char *MUR_GetDirInfo(void) { return systemFolder(); }
