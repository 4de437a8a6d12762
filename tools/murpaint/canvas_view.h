// The canvas part of the window: zoom, scroll, and the rectangles that need
// drawing again. The engine composites each rectangle (checkerboard and mask
// tint included) at the zoom; the view copies it into the window's pixels.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace murpaint {

struct DocPoint {
  double x, y;
};

// A document rectangle, right and bottom exclusive.
struct DocRect {
  int left, top, right, bottom;
  bool empty() const { return right <= left || bottom <= top; }
  void unite(const DocRect &o);
};

class CanvasView {
 public:
  void setArea(const SDL_Rect &area);  // window coordinates
  void setDocument(int width, int height);
  const SDL_Rect &area() const { return area_; }

  void fit();                              // the largest zoom that shows it all, centred
  void zoomAt(int steps, int wx, int wy);  // the document point under (wx, wy) stays put
  void panBy(int dx, int dy);
  // 1:1 size ratio as text ("200%", "25%").
  int percent() const;

  DocPoint toDocument(int wx, int wy) const;
  bool contains(int wx, int wy) const;

  void invalidate(const DocRect &r);  // in document pixels
  void invalidateAll();
  bool needsDrawing() const { return !dirty_.empty(); }
  // Renders the rectangles waiting and adds them (window coordinates) to
  // `updated` for the window surface.
  void draw(SDL_Surface *surface, std::vector<SDL_Rect> &updated);

 private:
  int magnify() const;
  int reduce() const;
  void drawRect(SDL_Surface *surface, const SDL_Rect &r);
  SDL_Rect windowRect(const DocRect &r) const;

  SDL_Rect area_{0, 0, 0, 0};
  int docW_ = 0, docH_ = 0;
  int level_ = 0;        // index into the zoom table
  int originX_ = 0, originY_ = 0;  // window position of document pixel (0, 0)
  std::vector<SDL_Rect> dirty_;
  std::vector<uint8_t> scratch_;  // blue, green, red rows from the engine
};

}  // namespace murpaint
