/*
 * Owns the engine's image and keeps a list of its layers beside it. Each list entry names an
 * engine slot, and layer changes go to both sides so that the list and the engine agree on options
 * and on the current layer. Opening a picture makes a fresh document of its size and loads the
 * pixels into the first paint layer. The paper slot is set up in the engine but kept out of the
 * list, so selecting, deleting and updating cannot reach it. A document must have been created
 * before its layers are used.
 */
#include "document.h"

#include <algorithm>
#include <vector>

#include "murlib.h"
#include "pictures.h"

namespace murpaint {
namespace {

constexpr int kUndoLevels = 100;
constexpr int kMaxSide = 10000;  // larger sides the engine turns into 100

}  // namespace

const std::vector<std::string> &blendModeNames() {
  static const std::vector<std::string> names = {
      "Normal", "Multiply", "Screen", "Darken", "Lighten", "Difference", "Negation", "Exclusion", "Overlay",
      "Hard Light", "Soft Light", "Dodge", "Burn", "Reflect", "Glow", "Add", "Subtract", "Texturize", "Texturize2",
      "Texturize3", "Alpha Normal", "Alpha Filter", "Alpha Black Outline", "Alpha Outline Tint 1",
      "Alpha Outline Tint 2", "Alpha Invert", "Alpha Shader", "Alpha Shader Color", "Alpha Shader Texture2",
      "Alpha Highlight Texture2", "Alpha Smooth", "Alpha Smooth Lum", "Alpha Smooth Lum2", "Alpha Smooth Lum3",
      "Alpha Smooth Lum4", "Alpha Smooth Lum5", "Alpha Overlay Outline", "Alpha Highlight", "Layer Mask",
      "Luminance Alpha", "Luminance Alpha Invert"};
  return names;
}

// A refused size leaves the present document untouched. A failure after release() leaves none: the
// width is 0 and the layer list empty, so current() has nothing to return.
bool Document::create(int width, int height, std::string &message) {
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
    message = "a document is 1 to " + std::to_string(kMaxSide) + " pixels a side";
    return false;
  }
  release();
  // Clears any older error, so that the check below sees only what these calls report.
  MUR_SetLastError("");
  MUR_CreateImage(nullptr, width, height, kMaxBrush, 0);
  const bool made = MUR_CreateLayer(kBackgroundSlot, width, height) == 1 &&  // opaque white
                    MUR_CreateLayer(kFirstPaintSlot, width, height) == 1 &&
                    MUR_CreateLayer(kPaperSlot, width, height) == 1;
  const std::vector<uint8_t> canvas = murhost::canvasPicture(width, height);
  MUR_LoadRGBA32Layer(canvas.data(), width * 4, kPaperSlot, 0, 0, width, height, 0);
  MUR_SetLayerOptions(kPaperSlot, 0, 0, 100, "Texturize3");
  if (!made || MUR_GetLastError()[0]) {
    message = std::string("the engine could not make the document: ") + MUR_GetLastError();
    // release() would not do this, as the width is still 0 at this point. The message is built
    // first, while the engine's error text is still at hand.
    MUR_DeleteImage();
    return false;
  }
  width_ = width, height_ = height;
  layers_ = {{kBackgroundSlot, "Background"}, {kFirstPaintSlot, "Layer 1"}};
  // Layer 1 has taken the first number. Numbers only rise within a document, so deleting Layer 2
  // and adding another gives Layer 3.
  nextName_ = 2;
  for (const Layer &l : layers_) applyOptions(l);
  // Index 1 is the entry for kFirstPaintSlot, so list and engine start on the same layer.
  current_ = 1;
  MUR_SetLayer(kFirstPaintSlot);
  MUR_SetUndoLevels(kUndoLevels);
  return true;
}

// An unreadable or oversized picture is turned down before create(), and the present document
// survives it.
bool Document::open(const std::string &path, std::string &message) {
  if (MUR_ReadFromFile(path.c_str()) != 1) {
    message = "cannot read " + path + " as a picture";
    return false;
  }
  const int w = MUR_GetNewRGBAWidth(), h = MUR_GetNewRGBAHeight();
  if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) {
    // The staging image has to be dropped on this path too, not just after copying.
    MUR_DeleteNewRGBA();
    message = path + " is larger than a document can be";
    return false;
  }
  // Copied out first: the staging image is the engine's, and a new document
  // starts afresh.
  std::vector<uint8_t> rgba(size_t(w) * h * 4);
  MUR_GetNewRGBA32(rgba.data());
  MUR_DeleteNewRGBA();
  if (!create(w, h, message)) return false;
  MUR_LoadRGBA32Layer(rgba.data(), w * 4, kFirstPaintSlot, 0, 0, w, h, 0);
  MUR_ClearUndo();  // the back buffer now holds the picture
  return true;
}

bool Document::savePicture(const std::string &path, std::string &message) const {
  const size_t dot = path.rfind('.');
  // A slash after the last dot means the dot belongs to a folder: out.d/picture is refused, while
  // out.d/picture.png passes.
  if (dot == std::string::npos || path.find('/', dot) != std::string::npos) {
    message = path + ": the name needs an extension (.png, .jpg, .bmp ...)";
    return false;
  }
  std::vector<uint8_t> rgb(size_t(width_) * height_ * 3);
  // Replaces the view size and scale the canvas last used; CanvasView sets its own again before it
  // renders.
  MUR_SetViewSize(width_, height_);
  MUR_SetScale(1, 1.0f);
  MUR_Render(rgb.data(), width_ * 3, 0, 0, width_, height_);
  for (size_t i = 0; i < rgb.size(); i += 3) std::swap(rgb[i], rgb[i + 2]);  // the view is blue, green, red
  if (MUR_WriteToFileRGB24(rgb.data(), width_, height_, path.c_str(), path.substr(dot).c_str(), 96) != 1) {
    message = "could not write " + path;
    return false;
  }
  message = "saved " + path;
  return true;
}

void Document::release() {
  // A positive width stands for an image held by the engine, so a second release deletes nothing.
  if (width_ > 0) MUR_DeleteImage();
  width_ = height_ = 0;
  layers_.clear();
}

void Document::select(int index) {
  if (index < 0 || index >= int(layers_.size())) return;
  current_ = index;
  MUR_SetLayer(layers_[size_t(index)].slot);
}

bool Document::addLayer(std::string &message) {
  // New layers go on top, so slots rise along the list and the last entry has the highest. After
  // slot 2 comes 4, stepping over the paper slot. Gaps left by deletions lower down are not
  // refilled, which keeps slot order and list order the same.
  int slot = layers_.back().slot + 1;
  if (slot == kPaperSlot) ++slot;
  if (slot > 63) {
    message = "every layer slot is taken";
    return false;
  }
  if (MUR_CreateLayer(slot, width_, height_) != 1) {
    message = "no memory for another layer";
    return false;
  }
  layers_.push_back({slot, "Layer " + std::to_string(nextName_++)});
  applyOptions(layers_.back());
  // Selecting through select() moves the engine to the new layer as well.
  select(int(layers_.size()) - 1);
  return true;
}

bool Document::deleteCurrent(std::string &message) {
  // Two entries mean the background and one paint layer. Layer 1 itself can go once another paint
  // layer exists.
  if (layers_[size_t(current_)].slot == kBackgroundSlot || layers_.size() <= 2) {
    message = "the background and the last paint layer stay";
    return false;
  }
  MUR_DeleteLayer(layers_[size_t(current_)].slot);
  layers_.erase(layers_.begin() + current_);
  // After the erase the same index names the layer that was above. If the top one went, the new
  // top is taken: deleting index 2 of three layers selects index 1.
  select(std::min(current_, int(layers_.size()) - 1));
  // The history may hold steps of the deleted slot; a later layer in that
  // slot must not receive them.
  MUR_ClearUndo();
  return true;
}

// Copies only the options; the slot and name in the argument are ignored, so a caller cannot move
// an entry to another slot.
void Document::update(int index, const Layer &layer) {
  if (index < 0 || index >= int(layers_.size())) return;
  Layer &l = layers_[size_t(index)];
  l.visible = layer.visible, l.alphaLocked = layer.alphaLocked;
  l.opacity = std::clamp(layer.opacity, 0, 100), l.mode = layer.mode;
  applyOptions(l);
}

void Document::followEngineLayer() {
  // The engine has already switched, so only the index is brought into line. A slot that is not in
  // the list leaves the selection as it was.
  const int slot = MUR_GetLayerNum();
  for (size_t i = 0; i < layers_.size(); ++i)
    if (layers_[i].slot == slot) current_ = int(i);
}

void Document::applyOptions(const Layer &l) const {
  MUR_SetLayerOptions(l.slot, l.visible, l.alphaLocked, l.opacity, l.mode.c_str());
}

}  // namespace murpaint
