// Pointer, touch and key input: painting, panning, zooming and shortcuts.
#include <algorithm>

#include "app.h"
#include "murlib.h"

namespace murpaint {
namespace {

constexpr double kMousePressure = 1.0;  // a mouse has none

}  // namespace

void App::handle(const SDL_Event &e) {
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      // The panel keeps its width and takes the new height, and the canvas gets what is left to
      // the right. A window going from 1120 to 1000 wide with a 240 wide panel leaves the canvas
      // 760.
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        panelArea_ = {0, 0, panelArea_.w, e.window.data2};
        view_.setArea({panelArea_.w, 0, e.window.data1 - panelArea_.w, e.window.data2});
        panelDirty_ = true;
      } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
        view_.invalidateAll();
        panelDirty_ = true;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT) pointerDown(e.button.x, e.button.y, kMousePressure);
      break;
    case SDL_MOUSEMOTION:
      // The button mask makes the motion a drag only while the left button is down; other motion
      // still updates the pointer position.
      pointerMove(e.motion.x, e.motion.y, kMousePressure, e.motion.state & SDL_BUTTON_LMASK);
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT) pointerUp();
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Touch and pen contacts come in window fractions, with pressure.
      int w = 0, h = 0;
      SDL_GetWindowSize(window_, &w, &h);
      const int x = int(e.tfinger.x * w), y = int(e.tfinger.y * h);
      const double p = std::clamp(double(e.tfinger.pressure), 0.0, 1.0);
      if (e.type == SDL_FINGERDOWN) {
        // A second contact is dropped before its id is stored, so its later motion and release
        // also fail the finger_ test below and cannot disturb the stroke.
        if (stroke_.active() || panning_) break;  // one contact paints at a time
        finger_ = e.tfinger.fingerId;
        pointerDown(x, y, p);
      } else if (e.tfinger.fingerId == finger_) {
        if (e.type == SDL_FINGERMOTION) pointerMove(x, y, p, true);
        else pointerUp();
      }
      break;
    }
    case SDL_MOUSEWHEEL:
      // Only the sign of the wheel counts, so a fast turn moves one zoom level. The place comes
      // from the last pointer event, since the wheel fields read here carry none.
      if (view_.contains(mouseX_, mouseY_)) view_.zoomAt(e.wheel.y > 0 ? 1 : e.wheel.y < 0 ? -1 : 0, mouseX_, mouseY_);
      panelDirty_ = true;
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      key(e.key);
      break;
    case SDL_TEXTINPUT:
      if (editingPath_) {
        path_ += e.text.text;
        panelDirty_ = true;
      }
      break;
    case SDL_DROPFILE:
      openPicture(e.drop.file);
      // SDL hands over ownership of the dropped name, so it is freed here, once openPicture has
      // finished with it.
      SDL_free(e.drop.file);
      break;
    default:
      break;
  }
}

// Offers the press to the path field, the panel and the canvas in that order. Editing ends before
// the panel sees the press, so anything the panel then does to the field stands.
void App::pointerDown(int x, int y, double pressure) {
  mouseX_ = x, mouseY_ = y;
  if (editingPath_) {
    editingPath_ = false;
    SDL_StopTextInput();
    panelDirty_ = true;
  }
  if (panel_.press(x, y)) return;
  if (!view_.contains(x, y) || stroke_.active()) return;
  // Space turns the press into a pan, which begins no stroke and so records no undo step.
  if (spaceHeld_) {
    panning_ = true;
    return;
  }
  const DocPoint p = view_.toDocument(x, y);
  stroke_.begin(brush_, {p.x, p.y, pressure}, doc_.current().slot, doc_.current().alphaLocked, ++strokeCount_);
  painting_ = true;
}

void App::pointerMove(int x, int y, double pressure, bool held) {
  // The step has to be taken before the stored position is overwritten, because panBy needs the
  // distance from the previous event. The position is stored even when nothing is held, as wheel
  // and key zooming centre on it.
  const int dx = x - mouseX_, dy = y - mouseY_;
  mouseX_ = x, mouseY_ = y;
  if (!held) return;
  if (panel_.drag(x, y)) return;
  if (panning_) {
    view_.panBy(dx, dy);
    return;
  }
  if (stroke_.active()) {
    const DocPoint p = view_.toDocument(x, y);
    // moveTo returns the document rectangle it touched, so only that part of the canvas is drawn
    // again.
    view_.invalidate(stroke_.moveTo({p.x, p.y, pressure}));
  }
}

// Ends whatever the press began. Panel and pan state are cleared first because a release without
// an active stroke returns early and must leave no undo step.
void App::pointerUp() {
  panel_.release();
  panning_ = false;
  if (!stroke_.active()) return;
  std::string records;
  view_.invalidate(stroke_.end(records));
  painting_ = false;
  std::string unreplayable;
  // The first reason that fits is the one given: an eraser stroke on an alpha-locked layer is
  // reported as an eraser stroke. The text stays empty for an ordinary stroke on the first paint
  // layer.
  if (isEraser(brush_.tool)) unreplayable = "eraser strokes";
  else if (doc_.current().alphaLocked) unreplayable = "strokes on alpha-locked layers";
  else if (doc_.current().slot != kFirstPaintSlot) unreplayable = "strokes on layers other than Layer 1";
  newStep(std::move(records), unreplayable);
}

void App::key(const SDL_KeyboardEvent &k) {
  const SDL_Keycode sym = k.keysym.sym;
  // Handled ahead of the path field and for both key directions, so a release is never missed.
  // Letting go of space ends the pan even if the button is still down, and further dragging then
  // does nothing.
  if (sym == SDLK_SPACE) {
    spaceHeld_ = k.type == SDL_KEYDOWN;
    if (!spaceHeld_) panning_ = false;
    return;
  }
  if (k.type != SDL_KEYDOWN) return;
  const bool ctrl = k.keysym.mod & KMOD_CTRL, shift = k.keysym.mod & KMOD_SHIFT;
  // While the field is edited each key press stops here, so an m or 0 typed into a file name does
  // not toggle the mask or change the zoom. The characters themselves arrive as SDL_TEXTINPUT.
  if (editingPath_) {
    if (sym == SDLK_BACKSPACE && !path_.empty()) path_.pop_back();
    if (ctrl && sym == SDLK_u) path_.clear();
    if (sym == SDLK_RETURN || sym == SDLK_ESCAPE) {
      editingPath_ = false;
      SDL_StopTextInput();
    }
    panelDirty_ = true;
    return;
  }
  // Redo is tested first because ctrl+shift+z would also satisfy the plain ctrl+z test below.
  if (ctrl && (sym == SDLK_y || (sym == SDLK_z && shift))) redo();
  else if (ctrl && sym == SDLK_z) undo();
  else if (ctrl && sym == SDLK_s) savePicture(path_);
  else if (ctrl && sym == SDLK_o) openPicture(path_);
  else if (ctrl && sym == SDLK_q) quit_ = true;
  else if (sym == SDLK_m) {
    maskOverlay_ = !maskOverlay_;
    MUR_DisplayMask(maskOverlay_);
    layersChanged();
  } else if (sym == SDLK_PLUS || sym == SDLK_EQUALS || sym == SDLK_KP_PLUS) {
    view_.zoomAt(1, mouseX_, mouseY_);
    panelDirty_ = true;
  } else if (sym == SDLK_MINUS || sym == SDLK_KP_MINUS) {
    view_.zoomAt(-1, mouseX_, mouseY_);
    panelDirty_ = true;
  } else if (sym == SDLK_0) {
    view_.fit();
    panelDirty_ = true;
  } else if (sym == SDLK_LEFTBRACKET || sym == SDLK_RIGHTBRACKET) {
    // Steps of 2 are held within 1 to kMaxBrush: 2 shrinks to 1 rather than 0, and 127 grows to
    // 128 rather than 129.
    brush_.size = std::clamp(brush_.size + (sym == SDLK_LEFTBRACKET ? -2 : 2), 1, kMaxBrush);
    panelDirty_ = true;
  }
}

}  // namespace murpaint
