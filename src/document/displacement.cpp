#include "document/displacement.h"

#include <cfloat>
#include <span>

#include "core/alloc.h"
#include "core/engine_state.h"
#include "imaging/work_commit.h"
#include "imaging/pre_post_filters.h"
#include "imaging/work_buffers.h"
#include "outside/bump_map.h"
#include "outside/channel_ops.h"
#include "outside/image_script.h"
#include "outside/imaging_ops.h"

namespace mur {
namespace {

// One use of the image-script library, ended however the render ends.
struct ScriptUse {
  bool ready = isl::initialize();
  ScriptUse() = default;
  ScriptUse(const ScriptUse &) = delete;
  ScriptUse &operator=(const ScriptUse &) = delete;
  ~ScriptUse() {
    if (ready) isl::finish();
  }
};

// The script's picture repeated from (0, 0) over the w x h texture, opaque.
// False when the script cannot be loaded or rendered.
bool renderTiled(const char *path, uint8_t *texture, int32_t w, int32_t h) {
  ScriptUse use;
  if (!use.ready || !isl::loadScriptFromFile(path) || !isl::initBuffers()) return false;
  int32_t header[isl::kHeaderValues] = {};
  if (!isl::readScriptHeaderFromFile(path, header)) return false;
  const int32_t w0 = header[4], h0 = header[5];
  if (w0 < 1 || h0 < 1 || w0 > isl::kMaxScriptSide || h0 > isl::kMaxScriptSide) return false;
  Buffer<uint8_t> render;
  render.allocate(size_t(w0) * size_t(h0) * 4);
  if (!isl::executeScript(render.data(), render.bytes())) return false;
  swapRedBlue(render.data(), w0, h0, 4, w0 * 4);
  for (int32_t y = 0; y < h; y += h0)
    for (int32_t x = 0; x < w; x += w0) overlayBlockCopy(texture, w, h, w * 4, render.data(), w0, h0, w0 * 4, x, y, 4);
  for (size_t i = 3; i < size_t(w) * size_t(h) * 4; i += 4) texture[i] = 255;
  return true;
}

// The strength as the transform takes it, in single precision; values beyond
// its range become its largest.
float singlePrecision(double v) {
  if (v > double(FLT_MAX)) return FLT_MAX;
  if (v < -double(FLT_MAX)) return -FLT_MAX;
  return float(v);
}

}  // namespace

void displaceCurrentLayer(const char *path, double strength, int32_t fillColour) {
  const auto &d = engine().doc;
  if (!path || d.width < 1 || d.height < 1) return;
  const int32_t w = d.width, h = d.height;
  const size_t pixels = d.pixelCount();
  Buffer<uint8_t> texture;
  texture.allocate(pixels * 4);
  // Without a rendered texture there is nothing to displace by.
  if (!renderTiled(path, texture.data(), w, h)) return;

  uint8_t *src = workBuffer(WorkBuffer::Source32), *dst = workBuffer(WorkBuffer::Dest32);
  if (!src || !dst) return;
  Buffer<uint8_t> plane;
  plane.allocate(pixels);
  greyFromRGBA32(texture.data(), w, h, w * 4, plane.data(), w);
  TransformList transforms;
  transforms.clear();
  if (!transforms.addBumpMapDisplacement(w, h, singlePrecision(strength), std::span<const uint8_t>(plane.data(), pixels),
                                         w, h))
    return;
  const std::span<const uint8_t> in(src, pixels * 4);
  if (!transforms.process(in, w, h, size_t(w) * 4, std::span<uint8_t>(dst, pixels * 4), size_t(w) * 4, 4, 1,
                          fillColour))
    return;
  postFilterRGBA32(dst, w, h);
  commitRGBA32ToCurrentLayer(dst);
}

}  // namespace mur
