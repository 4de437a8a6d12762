#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app.h"
#include "murlib.h"

namespace murpaint {
namespace {

constexpr double kMousePressure = 1.0;  // a mouse has none

bool parseCombo(const std::string &combo, SDL_Keycode &sym, Uint16 &mod) {
  mod = KMOD_NONE;
  std::string rest = combo;
  for (;;) {
    const size_t plus = rest.find('+');
    if (plus == std::string::npos || plus + 1 == rest.size()) break;
    const std::string m = rest.substr(0, plus);
    if (m == "ctrl") mod |= KMOD_LCTRL;
    else if (m == "shift") mod |= KMOD_LSHIFT;
    else if (m == "alt") mod |= KMOD_LALT;
    else return false;
    rest = rest.substr(plus + 1);
  }
  sym = SDL_GetKeyFromName(rest.c_str());
  return sym != SDLK_UNKNOWN;
}

}  // namespace

void App::handle(const SDL_Event &e) {
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT:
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
      SDL_free(e.drop.file);
      break;
    default:
      break;
  }
}

void App::pointerDown(int x, int y, double pressure) {
  mouseX_ = x, mouseY_ = y;
  if (editingPath_) {
    editingPath_ = false;
    SDL_StopTextInput();
    panelDirty_ = true;
  }
  if (panel_.press(x, y)) return;
  if (!view_.contains(x, y) || stroke_.active()) return;
  if (spaceHeld_) {
    panning_ = true;
    return;
  }
  const DocPoint p = view_.toDocument(x, y);
  stroke_.begin(brush_, {p.x, p.y, pressure}, doc_.current().slot, doc_.current().alphaLocked, ++strokeCount_);
  painting_ = true;
}

void App::pointerMove(int x, int y, double pressure, bool held) {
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
    view_.invalidate(stroke_.moveTo({p.x, p.y, pressure}));
  }
}

void App::pointerUp() {
  panel_.release();
  panning_ = false;
  if (!stroke_.active()) return;
  std::string records;
  view_.invalidate(stroke_.end(records));
  painting_ = false;
  std::string unreplayable;
  if (isEraser(brush_.tool)) unreplayable = "eraser strokes";
  else if (doc_.current().alphaLocked) unreplayable = "strokes on alpha-locked layers";
  else if (doc_.current().slot != kFirstPaintSlot) unreplayable = "strokes on layers other than Layer 1";
  newStep(std::move(records), unreplayable);
}

void App::key(const SDL_KeyboardEvent &k) {
  const SDL_Keycode sym = k.keysym.sym;
  if (sym == SDLK_SPACE) {
    spaceHeld_ = k.type == SDL_KEYDOWN;
    if (!spaceHeld_) panning_ = false;
    return;
  }
  if (k.type != SDL_KEYDOWN) return;
  const bool ctrl = k.keysym.mod & KMOD_CTRL, shift = k.keysym.mod & KMOD_SHIFT;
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
    brush_.size = std::clamp(brush_.size + (sym == SDLK_LEFTBRACKET ? -2 : 2), 1, kMaxBrush);
    panelDirty_ = true;
  }
}

bool App::playScript() {
  if (scriptNext_ >= script_.size()) return false;
  const ScriptEvent &e = script_[scriptNext_++];
  std::string message;
  if (!playEvent(e, message)) {
    std::fprintf(stderr, "murpaint: %s:%d: %s\n", options_.script.c_str(), e.line, message.c_str());
    exitCode_ = 1;
    quit_ = true;
  }
  return true;
}

bool App::playEvent(const ScriptEvent &e, std::string &message) {
  auto number = [&](size_t i) { return std::atof(e.words[i].c_str()); };
  SDL_Event ev{};
  const Uint32 id = SDL_GetWindowID(window_);
  auto button = [&](Uint32 type, int x, int y) {
    ev = {};
    ev.type = type;
    ev.button = {type, 0, id, 0, SDL_BUTTON_LEFT, Uint8(type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED), 1,
                 0, x, y};
    SDL_PushEvent(&ev);
  };
  auto motion = [&](int x, int y, bool held) {
    ev = {};
    ev.type = SDL_MOUSEMOTION;
    ev.motion = {SDL_MOUSEMOTION, 0, id, 0, Uint32(held ? SDL_BUTTON_LMASK : 0), x, y, x - mouseX_, y - mouseY_};
    SDL_PushEvent(&ev);
  };
  auto finger = [&](Uint32 type, double x, double y, double p) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    ev = {};
    ev.type = type;
    ev.tfinger = {type, 0, 1, 1, float((x + 0.5) / w), float((y + 0.5) / h), 0, 0, float(p), id};
    SDL_PushEvent(&ev);
  };
  auto centre = [&](const std::string &widget, double across, int &x, int &y) {
    const Widget *w = panel_.find(widget);
    if (!w) {
      message = "no widget " + widget;
      return false;
    }
    x = w->rect.x + int(across * (w->rect.w - 1)), y = w->rect.y + w->rect.h / 2;
    return true;
  };
  const std::string &v = e.verb;
  if (v == "move" || v == "down" || v == "up") {
    const int x = int(number(0)), y = int(number(1));
    if (v == "down") motion(x, y, false), button(SDL_MOUSEBUTTONDOWN, x, y);
    else if (v == "up") motion(x, y, true), button(SDL_MOUSEBUTTONUP, x, y);
    else motion(x, y, painting_ || panning_ || panel_.holding());
  } else if (v == "pen-down") {
    finger(SDL_FINGERDOWN, number(0), number(1), number(2));
  } else if (v == "pen-move") {
    finger(SDL_FINGERMOTION, number(0), number(1), number(2));
  } else if (v == "pen-up") {
    finger(SDL_FINGERUP, number(0), number(1), 0);
  } else if (v == "wheel") {
    ev.type = SDL_MOUSEWHEEL;
    ev.wheel.windowID = id;
    ev.wheel.y = int(number(0));
    SDL_PushEvent(&ev);
  } else if (v == "key" || v == "keydown" || v == "keyup") {
    SDL_Keycode sym;
    Uint16 mod;
    if (!parseCombo(e.words[0], sym, mod)) {
      message = "unknown key " + e.words[0];
      return false;
    }
    for (Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
      if ((v == "keydown" && type == SDL_KEYUP) || (v == "keyup" && type == SDL_KEYDOWN)) continue;
      ev = {};
      ev.type = type;
      ev.key.windowID = id;
      ev.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
      ev.key.keysym.sym = sym;
      ev.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
      ev.key.keysym.mod = mod;
      SDL_PushEvent(&ev);
    }
  } else if (v == "click" || v == "slide") {
    int x = 0, y = 0;
    if (!centre(e.words[0], v == "slide" ? std::clamp(number(1), 0.0, 1.0) : 0.5, x, y)) return false;
    motion(x, y, false), button(SDL_MOUSEBUTTONDOWN, x, y), button(SDL_MOUSEBUTTONUP, x, y);
  } else if (v == "text") {
    for (size_t i = 0; i < e.words[0].size(); i += SDL_TEXTINPUTEVENT_TEXT_SIZE - 1) {
      ev = {};
      ev.type = SDL_TEXTINPUT;
      ev.text.windowID = id;
      e.words[0].copy(ev.text.text, SDL_TEXTINPUTEVENT_TEXT_SIZE - 1, i);
      SDL_PushEvent(&ev);
    }
  } else if (v == "effect") {
    const auto at = std::find(effects_.names.begin(), effects_.names.end(), e.words[0]);
    if (at == effects_.names.end()) {
      message = "no built effect named \"" + e.words[0] + "\"";
      return false;
    }
    effects_.chosen = int(at - effects_.names.begin());
    changed();
  } else if (v == "save" || v == "record" || v == "screenshot") {
    frame();  // the screenshot shows everything before it
    const bool ok = v == "save" ? savePicture(e.words[0]) : v == "record" ? saveScript(e.words[0])
                                                                          : saveScreenshot(e.words[0]);
    if (!ok) message = status_;
    return ok;
  } else if (v == "quit") {
    quit_ = true;
  }
  return true;
}

}  // namespace murpaint
