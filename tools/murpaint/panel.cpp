// The side panel, laid out top to bottom: tools, brush sliders, colour,
// layers, effects, files and the mask.
#include <algorithm>

#include "app.h"
#include "murlib.h"

namespace murpaint {
namespace {

constexpr int kMargin = 8, kRow = 22, kStep = 24, kGap = 8;
constexpr int kShownLayers = 5;  // the rows around the current layer

// The saturation-value field for a hue, and the hue bar.
void paintField(SDL_Surface *s, double hue) {
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      int r, g, b;
      // Dividing by the size less one makes the edges exact: the last column has saturation 1 and
      // the last row value 0.
      hsvToRgb({hue, x / double(s->w - 1), 1 - y / double(s->h - 1)}, r, g, b);
      // The pitch is in bytes, so a quarter of it is the row length in 32-bit pixels, which may
      // exceed the width.
      static_cast<Uint32 *>(s->pixels)[y * (s->pitch / 4) + x] = SDL_MapRGB(s->format, Uint8(r), Uint8(g), Uint8(b));
    }
  SDL_UnlockSurface(s);
}

void paintHueBar(SDL_Surface *s) {
  SDL_LockSurface(s);
  for (int x = 0; x < s->w; ++x) {
    int r, g, b;
    // Dividing by the full width stops the last column just short of 360, so red is not repeated
    // at the right end.
    hsvToRgb({360.0 * x / s->w, 1, 1}, r, g, b);
    for (int y = 0; y < s->h; ++y)
      static_cast<Uint32 *>(s->pixels)[y * (s->pitch / 4) + x] = SDL_MapRGB(s->format, Uint8(r), Uint8(g), Uint8(b));
  }
  SDL_UnlockSurface(s);
}

}  // namespace

// Rebuilds the whole list from the app's present state, with y as a cursor that moves down after
// each row. The callbacks run long after this returns, so they capture the indices and counts they
// need by value and read the rest through this.
void App::layoutPanel() {
  panel_.clear();
  const int x0 = panelArea_.x + kMargin, width = panelArea_.w - 2 * kMargin;
  int y = kMargin;
  auto label = [&](std::string text, bool bright = false) {
    panel_.add(widget("", WidgetKind::Label, {x0, y, width, 18}, std::move(text))).on = bright;
    y += 20;
  };
  auto button = [&](std::string id, std::string text, SDL_Rect r, bool on, auto act) {
    // The reference points into the panel's vector and is good only until the next add, so each
    // widget is filled in completely before another is added.
    Widget &w = panel_.add(widget(std::move(id), WidgetKind::Button, r, std::move(text)));
    w.on = on;
    w.change = [act](double, double) { act(); };
  };
  auto slider = [&](std::string id, std::string text, int value, int lo, int hi, auto set) {
    Widget &w = panel_.add(widget(std::move(id), WidgetKind::Slider, {x0, y, width, kRow}, std::move(text)));
    w.value = value, w.minimum = lo, w.maximum = hi;
    // Adding 0.5 rounds to the nearest step: on a 0 to 10 slider, 0.26 gives 3.1 and so 3. The
    // setter runs before changed(), so whatever follows the change sees the new value.
    w.change = [this, lo, hi, set](double fx, double) {
      set(lo + int(fx * (hi - lo) + 0.5));
      changed();
    };
    y += kStep;
  };

  label("murpaint   zoom " + std::to_string(view_.percent()) + "%   " + std::to_string(doc_.width()) + " x " +
            std::to_string(doc_.height()),
        true);

  // Tools, two columns.
  const int half = (width - 4) / 2;
  for (int i = 0; i < toolCount(); ++i) {
    // Even indices go left and odd ones right: tool 3 lands in the right column of the second row.
    const SDL_Rect r{x0 + (i % 2) * (half + 4), y + (i / 2) * kStep, half, kRow};
    button(std::string("tool:") + toolName(i), toolName(i), r, brush_.tool == i, [this, i] {
      brush_.tool = i;
      changed();
    });
  }
  // Rounds an odd count up to a full row, so five tools take three rows.
  y += (toolCount() + 1) / 2 * kStep + kGap / 2;
  slider("size", "Size", brush_.size, 1, kMaxBrush, [this](int v) { brush_.size = v; });
  slider("opacity", "Opacity", brush_.opacity, 0, 100, [this](int v) { brush_.opacity = v; });
  slider("density", "Density", brush_.density, 0, 100, [this](int v) { brush_.density = v; });
  y += kGap / 2;

  // Colour: saturation across and value down, the hue below, the swatch beside.
  const int fieldW = width - 52, fieldH = 64;
  // Both surfaces are made on the first layout and kept for later ones. The hue bar depends on no
  // state, so it is painted just once, when it is created.
  if (!svBox_) svBox_ = SDL_CreateRGBSurfaceWithFormat(0, fieldW, fieldH, 32, SDL_PIXELFORMAT_XRGB8888);
  if (!hueBar_) {
    hueBar_ = SDL_CreateRGBSurfaceWithFormat(0, fieldW, 14, 32, SDL_PIXELFORMAT_XRGB8888);
    paintHueBar(hueBar_);
  }
  // The assignment stores the hue and passes it on, so the field is repainted only when the hue
  // differs from the one it was last painted for. Moving within the field leaves it as it is.
  if (svHue_ != hsv_.h) paintField(svBox_, svHue_ = hsv_.h);
  // The brush's RGB is derived from hsv_ and not read back here. Dragging down to black or across
  // to grey therefore keeps the hue, which RGB could not hold.
  auto setColour = [this] {
    hsvToRgb(hsv_, brush_.red, brush_.green, brush_.blue);
    changed();
  };
  Widget &sv = panel_.add(widget("colour-sv", WidgetKind::Area, {x0, y, fieldW, fieldH}));
  // The field has full value at its top, so the mark's height is one less the value; the handler
  // below undoes the same flip.
  sv.image = svBox_, sv.markX = hsv_.s, sv.markY = 1 - hsv_.v;
  sv.change = [this, setColour](double fx, double fy) {
    hsv_.s = fx, hsv_.v = 1 - fy;
    setColour();
  };
  Widget &hue = panel_.add(widget("colour-hue", WidgetKind::Area, {x0, y + fieldH + 4, fieldW, 14}));
  hue.image = hueBar_, hue.markX = hsv_.h / 360, hue.markY = 0.5;
  hue.change = [this, setColour](double fx, double) {
    // The right end would give 360, which hsvToRgb wraps to 0. The cap leaves it at 359.
    hsv_.h = std::min(359.0, fx * 360);
    setColour();
  };
  panel_.add(widget("colour", WidgetKind::Swatch, {x0 + fieldW + 8, y, 44, fieldH + 18})).colour = {
      Uint8(brush_.red), Uint8(brush_.green), Uint8(brush_.blue), 255};
  y += fieldH + 18 + kGap;

  // Layers, the top one first.
  label("Layers", true);
  const auto &layers = doc_.layers();
  const int count = int(layers.size()), current = doc_.currentIndex();
  // Centres the window of five rows on the current layer, then keeps it within the list. With 12
  // layers, current 6 shows 8 to 4, current 0 shows 4 to 0 and current 11 shows 11 to 7. With
  // three layers the top is 2 and the loop ends at 0.
  const int top = std::min(count - 1, std::max(current + kShownLayers / 2, kShownLayers - 1));
  for (int i = top; i >= 0 && i > top - kShownLayers; --i) {
    const Layer &l = layers[size_t(i)];
    const std::string n = std::to_string(i);
    button("layer-visible:" + n, l.visible ? "on" : "off", {x0, y, 34, kRow}, l.visible, [this, i] {
      // The layer is looked up again by index at the press; capturing the outer l would keep a
      // reference into the document's list beyond this layout.
      Layer l = doc_.layers()[size_t(i)];
      l.visible = !l.visible;
      doc_.update(i, l);
      layersChanged();
    });
    button("layer:" + n, l.name + "  " + std::to_string(l.opacity) + "%" + (l.mode != "Normal" ? "  " + l.mode : ""),
           {x0 + 38, y, width - 38 - 52, kRow}, i == current, [this, i] {
             doc_.select(i);
             changed();
           });
    button("layer-lock:" + n, l.alphaLocked ? "locked" : "lock", {x0 + width - 48, y, 48, kRow}, l.alphaLocked,
           [this, i] {
             Layer l = doc_.layers()[size_t(i)];
             l.alphaLocked = !l.alphaLocked;
             doc_.update(i, l);
             changed();
           });
    y += kStep;
  }
  const int third = (width - 8) / 3;
  button("layer-add", "Add", {x0, y, third, kRow}, false, [this] {
    std::string message;
    if (!doc_.addLayer(message)) say(message);
    layersChanged();
  });
  button("layer-delete", "Delete", {x0 + third + 4, y, third, kRow}, false, [this] {
    std::string message;
    // A deletion puts the recorded strokes beyond undo but keeps them in the script, and adds
    // itself to what the script leaves out. When it fails, the recorder is untouched and the
    // message is shown instead.
    if (doc_.deleteCurrent(message)) recorder_.keepHistory("layer deletions");
    else say(message);
    layersChanged();
  });
  y += kStep;
  const Layer &cur = doc_.current();
  // The slider helper calls changed() after this setter, so the setter itself only has to update
  // the layer and invalidate the view.
  slider("layer-opacity", "Layer opacity", cur.opacity, 0, 100, [this](int v) {
    Layer l = doc_.current();
    l.opacity = v;
    doc_.update(doc_.currentIndex(), l);
    view_.invalidateAll();
  });
  const auto &modes = blendModeNames();
  // A mode name that is not in the list gives an index equal to the list's size; the modulo in
  // stepMode still turns that into a valid index.
  const int mode = int(std::find(modes.begin(), modes.end(), cur.mode) - modes.begin());
  auto stepMode = [this, mode, &modes](int d) {
    Layer l = doc_.current();
    // Adding the size keeps the left side of the modulo from going negative: with 10 modes, a step
    // back from 0 gives 9 % 10 = 9, and a step on from 9 gives 20 % 10 = 0.
    l.mode = modes[size_t((mode + d + int(modes.size())) % int(modes.size()))];
    doc_.update(doc_.currentIndex(), l);
    layersChanged();
  };
  button("mode-prev", "<", {x0, y, 22, kRow}, false, [stepMode] { stepMode(-1); });
  panel_.add(widget("mode", WidgetKind::Label, {x0 + 28, y, width - 56, kRow}, cur.mode)).on = true;
  button("mode-next", ">", {x0 + width - 22, y, 22, kRow}, false, [stepMode] { stepMode(1); });
  y += kStep + kGap;

  // Effects of the catalogue.
  label("Effects (" + std::to_string(effects_.names.size()) + ")", true);
  const int effectCount = int(effects_.names.size());
  auto stepEffect = [this, effectCount](int d) {
    // With no effects the modulo below would divide by zero.
    if (effectCount == 0) return;
    effects_.chosen = (effects_.chosen + d + effectCount) % effectCount;
    changed();
  };
  button("effect-prev", "<", {x0, y, 22, kRow}, false, [stepEffect] { stepEffect(-1); });
  panel_.add(widget("effect", WidgetKind::Label, {x0 + 28, y, width - 56, kRow},
                    effectCount ? effects_.names[size_t(effects_.chosen)] : "(none built)"))
      .on = true;
  button("effect-next", ">", {x0 + width - 22, y, 22, kRow}, false, [stepEffect] { stepEffect(1); });
  y += kStep;
  // Each setter captures its own a by value, so the three sliders write to separate amounts.
  for (int a = 0; a < 3; ++a)
    slider("effect-amount" + std::to_string(a + 1), "Amount " + std::to_string(a + 1), effects_.amounts[size_t(a)], 0,
           1000, [this, a](int v) { effects_.amounts[size_t(a)] = v; });
  slider("effect-option", "Option", effects_.option, 0, 10, [this](int v) { effects_.option = v; });
  button("effect-apply", "Apply effect", {x0, y, width, kRow}, false, [this] { applyEffect(); });
  y += kStep + kGap;

  // Files: the path field and what uses it.
  Widget &field = panel_.add(widget("path", WidgetKind::Field, {x0, y, width, kRow}, path_));
  field.on = editingPath_;
  // Pressing the field starts SDL's text input, which makes SDL send typed characters as text
  // events; the editing flag also makes the field draw its caret.
  field.change = [this](double, double) {
    editingPath_ = true;
    SDL_StartTextInput();
    changed();
  };
  y += kStep;
  button("open", "Open", {x0, y, third, kRow}, false, [this] { openPicture(path_); });
  button("save", "Save", {x0 + third + 4, y, third, kRow}, false, [this] { savePicture(path_); });
  button("save-script", "Script", {x0 + 2 * (third + 4), y, third, kRow}, false, [this] {
    // The path's own extension gives way; a dot in a folder name stays.
    const size_t dot = path_.rfind('.'), slash = path_.rfind('/');
    // "a/pic.png" has its dot after the slash and becomes "a/pic.srp", while "out.d/pic" has it
    // before the slash and becomes "out.d/pic.srp".
    const bool extension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    saveScript((extension ? path_.substr(0, dot) : path_) + ".srp");
  });
  y += kStep + kGap;

  // The selection mask.
  button("mask-overlay", "Overlay", {x0, y, third, kRow}, maskOverlay_, [this] {
    maskOverlay_ = !maskOverlay_;
    MUR_DisplayMask(maskOverlay_);
    layersChanged();
  });
  button("mask-from-alpha", "Mask alpha", {x0 + third + 4, y, third, kRow}, false, [this] {
    MUR_CreateMaskFromAlpha();
    newStep("", "mask changes", true);
    layersChanged();
  });
  button("mask-invert", "Invert", {x0 + 2 * (third + 4), y, third, kRow}, false, [this] {
    MUR_InvertMask();
    newStep("", "mask changes", true);
    layersChanged();
  });
  y += kStep;
  label(status_);
}

}  // namespace murpaint
