// One stroke from pen down to pen up: spaced dabs with the pen's pressure
// into the paint layer, merged into the current layer at the end. The
// engine calls come in the order murhost replay makes them for the records
// the stroke writes, so the replay paints the same bytes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "canvas_view.h"
#include "stroke_path.h"
#include "strokes.h"
#include "tools.h"

namespace murpaint {

// murhost's built-in tools, then the eraser (index toolCount() - 1).
int toolCount();
const char *toolName(int index);
bool isEraser(int index);

struct Brush {
  int tool = 0;
  int size = 24;       // 1 to the document's largest brush
  int opacity = 100;   // percent
  int density = 100;   // percent of the grit's grains that take paint
  int red = 20, green = 40, blue = 120;
};

class Stroke {
 public:
  // Pen down at p (document pixels) on the layer in slot; seed: the stroke's
  // own random seed, so it paints alike whatever came before. On an
  // alpha-locked layer the dabs go straight into it keeping its alpha (the
  // stroke merge knows no lock), as the eraser's do.
  void begin(const Brush &brush, const murhost::PenPoint &p, int slot, bool alphaLocked, int seed);
  // The pen moved; the document area the new dabs touched.
  DocRect moveTo(const murhost::PenPoint &p);
  // Pen up: the area touched by the whole stroke. records: the stroke as
  // paint-script records (eraser strokes have none the replay can read).
  DocRect end(std::string &records);
  bool active() const { return active_; }

 private:
  DocRect paint();

  bool active_ = false;
  Brush brush_;
  int slot_ = 0;
  bool direct_ = false;  // no paint layer: the dabs go into the layer
  bool alphaLocked_ = false;
  murhost::StrokeBrush stamp_;
  murhost::DabSpacer spacer_{24};
  std::optional<murhost::PenPoint> pendingStart_;
  std::vector<murhost::PenPoint> dabs_;
  bool toolReady_ = false;
  DocRect touched_{0, 0, 0, 0};
  std::string records_;
};

}  // namespace murpaint
