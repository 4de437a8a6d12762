/*
 * Keeps the mapping between document and window pixels and redraws the parts of the canvas that
 * changed. The mapping is a zoom level and an origin; changing either queues the whole area, while
 * painting queues only the window rectangle around the changed document pixels. draw() then
 * empties the queue, having the engine render each rectangle into a scratch buffer and converting
 * it into the window surface. The area should be set before the document, because fitting measures
 * against it.
 */
#include "canvas_view.h"

#include <algorithm>
#include <cmath>

#include "murlib.h"

namespace murpaint {
namespace {

// Positive: magnification; negative: whole-number reduction, so each output
// pixel samples exactly every n-th document pixel and rectangles drawn apart
// meet without seams.
constexpr int kZoomLevels[] = {-16, -8, -6, -4, -3, -2, 1, 2, 3, 4, 6, 8, 12, 16};
constexpr int kLevelCount = int(sizeof kZoomLevels / sizeof kZoomLevels[0]);
// Index of the entry 1 in kZoomLevels; it has to follow any change to the reductions listed before
// it.
constexpr int kOneToOne = 6;
constexpr uint8_t kOutside = 0x50;  // grey around the document

// Rounds down for negative values too, where plain division would round toward zero: -1 by 4 gives
// -1, not 0. The divisor must be positive.
int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
int ceilDiv(int a, int b) { return -floorDiv(-a, b); }

bool intersect(const SDL_Rect &a, const SDL_Rect &b, SDL_Rect &out) {
  return SDL_IntersectRect(&a, &b, &out) == SDL_TRUE;
}

}  // namespace

void DocRect::unite(const DocRect &o) {
  // An empty rectangle must not count, or its corner would stretch the union, for example out to
  // (0, 0).
  if (o.empty()) return;
  if (empty()) {
    *this = o;
    return;
  }
  left = std::min(left, o.left), top = std::min(top, o.top);
  right = std::max(right, o.right), bottom = std::max(bottom, o.bottom);
}

void CanvasView::setArea(const SDL_Rect &area) {
  area_ = area;
  invalidateAll();
}

void CanvasView::setDocument(int width, int height) {
  docW_ = width, docH_ = height;
  fit();
}

// At least one of magnify and reduce is 1 at each level: entry -4 gives 1 and 4, entry 3 gives 3
// and 1.
int CanvasView::magnify() const { return std::max(1, kZoomLevels[level_]); }
int CanvasView::reduce() const { return kZoomLevels[level_] < 0 ? -kZoomLevels[level_] : 1; }

int CanvasView::percent() const { return magnify() * 100 / reduce(); }

void CanvasView::fit() {
  level_ = 0;
  // Starts at 1:1 and goes down, so a small document is not magnified. A 2000 x 1000 document in a
  // 900 x 820 area fails at 1 and 2 (1000 wide) and fits at 3 (666 wide). If nothing fits, the
  // strongest reduction stays.
  for (int l = kOneToOne; l >= 0; --l) {
    const int z = kZoomLevels[l], r = z < 0 ? -z : 1;
    if (docW_ / r <= area_.w && docH_ / r <= area_.h) {
      level_ = l;
      break;
    }
  }
  const int w = docW_ * magnify() / reduce(), h = docH_ * magnify() / reduce();
  originX_ = area_.x + (area_.w - w) / 2, originY_ = area_.y + (area_.h - h) / 2;
  invalidateAll();
}

DocPoint CanvasView::toDocument(int wx, int wy) const {
  const int m = magnify(), r = reduce();
  // Magnified, the centre of the window pixel is measured from document pixel centres: at 4x the
  // four window columns of pixel 0 give -0.375 to 0.375. Reduced, the result is the very pixel
  // that is sampled. Points off the document are not clamped.
  if (m > 1) return {(wx - originX_ + 0.5) / m - 0.5, (wy - originY_ + 0.5) / m - 0.5};
  return {double((wx - originX_) * r), double((wy - originY_) * r)};
}

bool CanvasView::contains(int wx, int wy) const {
  const SDL_Point p{wx, wy};
  return SDL_PointInRect(&p, &area_) == SDL_TRUE;
}

void CanvasView::zoomAt(int steps, int wx, int wy) {
  const int level = std::clamp(level_ + steps, 0, kLevelCount - 1);
  if (level == level_) return;
  const DocPoint p = toDocument(wx, wy);
  level_ = level;
  // Place the origin so the same document point lands under the pointer.
  const double s = double(magnify()) / reduce();
  originX_ = wx - int(std::lround(p.x * s)), originY_ = wy - int(std::lround(p.y * s));
  invalidateAll();
}

void CanvasView::panBy(int dx, int dy) {
  if (dx == 0 && dy == 0) return;
  originX_ += dx, originY_ += dy;
  invalidateAll();
}

// Rounds outward so that no affected output pixel is missed. At a reduction of 4, document columns
// 5 to 8 give window columns 1 and 2; rounding the end down would lose column 2, which samples
// document column 8.
SDL_Rect CanvasView::windowRect(const DocRect &r) const {
  const int m = magnify(), q = reduce();
  const int x0 = originX_ + floorDiv(r.left * m, q), y0 = originY_ + floorDiv(r.top * m, q);
  const int x1 = originX_ + ceilDiv(r.right * m, q), y1 = originY_ + ceilDiv(r.bottom * m, q);
  return {x0, y0, x1 - x0, y1 - y0};
}

void CanvasView::invalidate(const DocRect &r) {
  if (r.empty()) return;
  SDL_Rect w;
  if (intersect(windowRect(r), area_, w)) dirty_.push_back(w);
}

void CanvasView::invalidateAll() {
  // The whole area covers whatever was waiting, so the smaller rectangles would only be drawn
  // twice.
  dirty_.clear();
  dirty_.push_back(area_);
}

void CanvasView::draw(SDL_Surface *surface, std::vector<SDL_Rect> &updated) {
  for (const SDL_Rect &r : dirty_) {
    drawRect(surface, r);
    updated.push_back(r);
  }
  dirty_.clear();
}

void CanvasView::drawRect(SDL_Surface *surface, const SDL_Rect &r) {
  SDL_FillRect(surface, &r, SDL_MapRGB(surface->format, kOutside, kOutside, kOutside));
  const int m = magnify(), q = reduce();
  // Document columns and rows whose output pixels fall in r.
  int dx0, dx1, dy0, dy1;
  if (m > 1) {
    // Document pixels cut by the edge of r are rendered whole and trimmed later. At 4x with the
    // origin at 0, window columns 6 to 9 need document columns 1 and 2, which render as columns 4
    // to 11.
    dx0 = floorDiv(r.x - originX_, m), dx1 = ceilDiv(r.x + r.w - originX_, m);
    dy0 = floorDiv(r.y - originY_, m), dy1 = ceilDiv(r.y + r.h - originY_, m);
  } else {
    dx0 = (r.x - originX_) * q, dx1 = (r.x + r.w - originX_) * q;
    dy0 = (r.y - originY_) * q, dy1 = (r.y + r.h - originY_) * q;
  }
  // With reduction, only whole steps of q inside the document are sampled.
  const int limitW = docW_ / q * q, limitH = docH_ / q * q;
  dx0 = std::max(dx0, 0), dy0 = std::max(dy0, 0);
  dx1 = std::min(dx1, m > 1 ? docW_ : limitW), dy1 = std::min(dy1, m > 1 ? docH_ : limitH);
  if (dx1 <= dx0 || dy1 <= dy0) return;

  const int outW = (dx1 - dx0) * m / q, outH = (dy1 - dy0) * m / q;
  scratch_.resize(size_t(outW) * outH * 3);
  // View size and scale are engine state that Document::savePicture also sets, so they are set
  // again before each render.
  MUR_SetViewSize(outW, outH);
  MUR_SetScale(m, float(q));
  MUR_Render(scratch_.data(), outW * 3, dx0, dy0, dx1 - dx0, dy1 - dy0);

  const SDL_Rect rendered{originX_ + dx0 * m / q, originY_ + dy0 * m / q, outW, outH};
  SDL_Rect shown;
  if (!intersect(rendered, r, shown)) return;
  // Skips the rendered rows and columns that lie outside r.
  const uint8_t *src = scratch_.data() + (size_t(shown.y - rendered.y) * outW + (shown.x - rendered.x)) * 3;
  uint8_t *dst = static_cast<uint8_t *>(surface->pixels) + size_t(shown.y) * surface->pitch +
                 size_t(shown.x) * surface->format->BytesPerPixel;
  SDL_ConvertPixels(shown.w, shown.h, SDL_PIXELFORMAT_BGR24, src, outW * 3, surface->format->format, dst,
                    surface->pitch);
}

}  // namespace murpaint
