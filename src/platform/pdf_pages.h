// PDF documents through cairo: one page per picture, the picture framed by
// a coloured border.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

namespace mur::platform {

// Sizes in pixels at dpi (a page of w pixels is w * 72 / dpi points wide).
struct PageLayout {
  int32_t dpi = 96;
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  uint8_t border[3] = {255, 255, 255};
};

class PdfPages {
 public:
  // Pages written to the open file, which the caller closes after finish().
  explicit PdfPages(std::FILE *file);
  ~PdfPages();
  PdfPages(const PdfPages &) = delete;
  PdfPages &operator=(const PdfPages &) = delete;

  // A page of (left + width + right) x (top + height + bottom) pixels in
  // the border colour, the RGBA32 picture (rows packed, top first) over
  // white at (left, top).
  bool addPage(const uint8_t *rgba32, int32_t width, int32_t height, const PageLayout &layout);
  // Completes the document; false when any page or write failed.
  bool finish();

 private:
  struct State;
  std::unique_ptr<State> s_;
};

}  // namespace mur::platform
