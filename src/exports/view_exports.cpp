// The view: rendering and the settings that steer it.
#include "core/compositor.h"
#include "core/engine_state.h"
#include "exports/guard.h"

using namespace mur;

namespace {
bool lowByte(int32_t flag) { return (flag & 0xFF) != 0; }
}  // namespace

MUR_EXPORT void MUR_Render(void *bgr24, int32_t stride, int32_t x, int32_t y, int32_t width, int32_t height) {
  render(static_cast<uint8_t *>(bgr24), stride, x, y, width, height);
}

MUR_EXPORT void MUR_SetScale(int32_t magnification, float reduction) {
  engine().view.magnification = magnification;
  engine().view.reduction = reduction;
}

MUR_EXPORT void MUR_SetOffset(int32_t x, int32_t y) {
  engine().view.offsetX = x;
  engine().view.offsetY = y;
}

MUR_EXPORT void MUR_SetViewSize(int32_t width, int32_t height) {
  engine().view.viewWidth = width;
  engine().view.viewHeight = height;
}

MUR_EXPORT void MUR_SetTracingMode(int32_t flag) { engine().view.tracing = lowByte(flag); }

MUR_EXPORT void MUR_DisplayMask(int32_t flag) { engine().view.maskDisplay = lowByte(flag); }

MUR_EXPORT void MUR_EnableMask(int32_t flag) { engine().mask.enabled = lowByte(flag); }

// The grid is the host's to draw; the setting is accepted and has no effect.
MUR_EXPORT void MUR_SetGridSpacing(int32_t) {}
MUR_EXPORT void MUR_SetGrid(int32_t) {}

// No window system to ask on Linux.
MUR_EXPORT int32_t MUR_SetWindowRedraw(void *, int32_t) { return 0; }
MUR_EXPORT int32_t MUR_RedrawWindow(void *) { return 0; }
