// The document murpaint paints on, laid out as murhost's replay lays out
// its own (slot 1 an opaque white background, slot 2 the first paint layer,
// slot 3 a hidden canvas texture the paper tools show while they paint), so
// that strokes on the first paint layer replay to the same picture. Further
// layers take the free slots above.
#pragma once

#include <string>
#include <vector>

namespace murpaint {

constexpr int kBackgroundSlot = 1, kFirstPaintSlot = 2, kPaperSlot = 3, kMaxBrush = 128;

// The engine's 41 blend-mode names in index order (index 20 has none).
const std::vector<std::string> &blendModeNames();

struct Layer {
  int slot;
  std::string name;
  bool visible = true;
  bool alphaLocked = false;
  int opacity = 100;  // percent
  std::string mode = "Normal";
};

class Document {
 public:
  // A fresh document; any previous one is released. False (and a message)
  // for a size the engine does not take.
  bool create(int width, int height, std::string &message);
  // A picture file as a new document of its size, in the first paint layer.
  bool open(const std::string &path, std::string &message);
  // The view at 1:1 (what the replay writes), format by the extension.
  bool savePicture(const std::string &path, std::string &message) const;
  void release();

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<Layer> &layers() const { return layers_; }  // bottom to top
  int currentIndex() const { return current_; }
  const Layer &current() const { return layers_[size_t(current_)]; }

  void select(int index);
  bool addLayer(std::string &message);  // above the others; becomes current
  bool deleteCurrent(std::string &message);
  // Visibility, lock, opacity, mode of a layer to the engine.
  void update(int index, const Layer &layer);
  // After undo or redo, which switch to the step's layer.
  void followEngineLayer();

 private:
  void applyOptions(const Layer &layer) const;

  int width_ = 0, height_ = 0;
  std::vector<Layer> layers_;
  int current_ = 0;
  int nextName_ = 1;
};

}  // namespace murpaint
