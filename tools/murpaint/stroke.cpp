/*
 * Turns pen points into spaced dabs and, alongside, into script records. begin() resets the state
 * and holds the first point back, moveTo() feeds the spacer and paints the new dabs, and end()
 * paints what is left, merges the paint layer if one was used and hands over the records. Between
 * strokes, moveTo() and end() return an empty area and change nothing.
 */
#include "stroke.h"

#include <algorithm>
#include <cmath>

#include "document.h"
#include "murlib.h"
#include "recorder.h"

namespace murpaint {

int toolCount() { return int(murhost::builtInTools().size()) + 1; }

const char *toolName(int index) { return isEraser(index) ? "eraser" : murhost::builtInTools()[size_t(index)].name; }

bool isEraser(int index) { return index == toolCount() - 1; }

void Stroke::begin(const Brush &brush, const murhost::PenPoint &p, int slot, bool alphaLocked, int seed) {
  brush_ = brush, slot_ = slot;
  alphaLocked_ = alphaLocked;
  direct_ = alphaLocked || isEraser(brush.tool);
  active_ = true;
  toolReady_ = false;
  touched_ = {0, 0, 0, 0};
  dabs_.clear();
  stamp_ = {brush.size, brush.opacity, brush.red, brush.green, brush.blue, 0, 0};
  MUR_SetRandomSeed(seed);
  records_ = record("RandomSeed", {double(seed)});
  if (!isEraser(brush.tool)) {
    // The record numbers tools from 1 while the brush counts from 0. An eraser stroke skips these
    // records, having no built-in tool of its own.
    records_ += record("SelectBrush", {double(brush.tool + 1), 0, 0}) + record("SetBrushSize", {double(brush.size)}) +
                record("SetBrushOpacity", {double(brush.opacity)}) +
                record("SetBrushDensity", {double(brush.density)}) +
                record("SetColor", {double(brush.red), double(brush.green), double(brush.blue)}) +
                record("DrawStart", {p.x, p.y, -1});
  }
  if (direct_) {
    MUR_DeletePaintLayer();
    MUR_ClearBlendBuffer();
  } else {
    murhost::beginStroke();
  }
  // The pressure of 1.0 counts only for a tap; a move puts its own pressure in its place.
  pendingStart_ = murhost::PenPoint{p.x, p.y, 1.0};
  spacer_ = murhost::DabSpacer(brush.size);
}

DocRect Stroke::moveTo(const murhost::PenPoint &p) {
  if (!active_) return {0, 0, 0, 0};
  records_ += record("SmoothPlot2", {p.x, p.y, p.pressure, 0, 0});  // pressure already 0-1
  if (pendingStart_) {
    // The pen-down point takes the first move's pressure.
    spacer_.start({pendingStart_->x, pendingStart_->y, p.pressure}, dabs_);
    pendingStart_.reset();
  }
  spacer_.moveTo(p, dabs_);
  return paint();
}

DocRect Stroke::end(std::string &records) {
  if (!active_) return {0, 0, 0, 0};
  if (pendingStart_) spacer_.start(*pendingStart_, dabs_);  // a tap: one dab
  pendingStart_.reset();
  paint();
  if (!direct_) MUR_MergePaintLayer(slot_);
  active_ = false;
  records = records_ + record("DrawStop", {1});
  return touched_;
}

DocRect Stroke::paint() {
  if (dabs_.empty()) return {0, 0, 0, 0};
  if (!toolReady_) {
    // As the replay: the tool at the first dab, which makes its grain from
    // the seed and its shape at the size.
    const murhost::BuiltInTool &tool = murhost::builtInTools()[isEraser(brush_.tool) ? 0 : size_t(brush_.tool)];
    // The eraser is not in the built-in list, so it borrows the first tool's settings.
    murhost::applyTool(tool, brush_.size, tool.mixType);
    stamp_.pickup = tool.pickup, stamp_.tint = tool.tint;
    murhost::setPaper(kPaperSlot, tool.paper);
    toolReady_ = true;
  }
  // Percent to the 0 to 255 scale, rounded down: 50 gives 127.
  MUR_SetDensity(brush_.density * 255 / 100);
  MUR_SetAlphaLocked(alphaLocked_);
  DocRect area{0, 0, 0, 0};
  // Half the brush plus a margin of 2. At size 24 the reach is 14, so a dab at x = 100.4 rounds to
  // 100 and covers 86 to 115.
  const int reach = brush_.size / 2 + 2;
  for (const murhost::PenPoint &d : dabs_) {
    const int x = int(std::floor(d.x + 0.5)), y = int(std::floor(d.y + 0.5));
    area.unite({x - reach, y - reach, x + reach + 1, y + reach + 1});
  }
  if (isEraser(brush_.tool)) {
    // The erase flag lasts for one dab, so it is set again before each and the dabs are stamped
    // singly.
    for (const murhost::PenPoint &d : dabs_) {
      MUR_SetEraseModeOn();  // a one-dab flag
      murhost::stampDabs({d}, stamp_);
    }
  } else {
    murhost::stampDabs(dabs_, stamp_);
  }
  dabs_.clear();
  touched_.unite(area);
  return area;
}

}  // namespace murpaint
