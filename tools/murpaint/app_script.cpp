// Scripted input: each event is pushed into SDL's queue as the window
// system would deliver it, so scripts go through the same handlers.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app.h"

namespace murpaint {
namespace {

// Strips modifiers from the front up to the last name: ctrl+shift+z gives both modifiers and the
// key z. A plus that ends the text is the key itself, so ctrl++ leaves "+" as the key name. An
// unknown modifier fails before sym is set.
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

// Plays one event per call. The index moves on before the event runs, so a failed one is not
// repeated. A failure still returns true; the stop comes through quit_, with exit code 1.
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

// Input verbs only queue SDL events, so their effect shows once handle() receives them, while
// effect, save, record, screenshot and quit act at once. Words are read by position without
// counting them, so the event must carry as many as its verb uses.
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
    // The relative step is measured from the last handled position, not from motions still queued.
    // pointerMove works out its own step and does not read it.
    ev.motion = {SDL_MOUSEMOTION, 0, id, 0, Uint32(held ? SDL_BUTTON_LMASK : 0), x, y, x - mouseX_, y - mouseY_};
    SDL_PushEvent(&ev);
  };
  auto finger = [&](Uint32 type, double x, double y, double p) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    ev = {};
    ev.type = type;
    // The half pixel guards against rounding when handle() multiplies by the window size and
    // truncates: x 300 in a 1120 wide window is sent as 300.5 / 1120 and comes back as 300.5, then
    // 300. The fixed finger id makes all pen events one contact.
    ev.tfinger = {type, 0, 1, 1, float((x + 0.5) / w), float((y + 0.5) / h), 0, 0, float(p), id};
    SDL_PushEvent(&ev);
  };
  auto centre = [&](const std::string &widget, double across, int &x, int &y) {
    const Widget *w = panel_.find(widget);
    if (!w) {
      message = "no widget " + widget;
      return false;
    }
    // Using the width less one keeps the point inside the widget: at width 100, across 1.0 gives
    // the last column, 99, and 0.5 gives 49.
    x = w->rect.x + int(across * (w->rect.w - 1)), y = w->rect.y + w->rect.h / 2;
    return true;
  };
  const std::string &v = e.verb;
  if (v == "move" || v == "down" || v == "up") {
    const int x = int(number(0)), y = int(number(1));
    // A press is preceded by an unheld motion, which only moves the pointer there. A release is
    // preceded by a held one, because pointerUp takes no position and the stroke must reach the
    // end point first. A plain move counts as held when a stroke, pan or panel drag is in
    // progress.
    if (v == "down") motion(x, y, false), button(SDL_MOUSEBUTTONDOWN, x, y);
    else if (v == "up") motion(x, y, true), button(SDL_MOUSEBUTTONUP, x, y);
    else motion(x, y, painting_ || panning_ || panel_.holding());
  } else if (v == "pen-down") {
    finger(SDL_FINGERDOWN, number(0), number(1), number(2));
  } else if (v == "pen-move") {
    finger(SDL_FINGERMOTION, number(0), number(1), number(2));
  } else if (v == "pen-up") {
    // The position is sent but not painted to, as the handler ends the stroke where the last
    // pen-move left it.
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
    // The verb key sends press and release; keydown and keyup send one each, so a script can hold
    // space across a drag to pan.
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
    // A slide is a single press at the given fraction of the widget's width, with no drag; a click
    // uses the middle.
    if (!centre(e.words[0], v == "slide" ? std::clamp(number(1), 0.0, 1.0) : 0.5, x, y)) return false;
    motion(x, y, false), button(SDL_MOUSEBUTTONDOWN, x, y), button(SDL_MOUSEBUTTONUP, x, y);
  } else if (v == "text") {
    // One SDL event holds a limited number of bytes including the terminator, so longer text goes
    // out in consecutive pieces. With room for 32, 70 bytes become 31, 31 and 8. The zeroed event
    // supplies the terminator, which copy() does not write.
    for (size_t i = 0; i < e.words[0].size(); i += SDL_TEXTINPUTEVENT_TEXT_SIZE - 1) {
      ev = {};
      ev.type = SDL_TEXTINPUT;
      ev.text.windowID = id;
      e.words[0].copy(ev.text.text, SDL_TEXTINPUTEVENT_TEXT_SIZE - 1, i);
      SDL_PushEvent(&ev);
    }
  } else if (v == "effect") {
    // The effect is chosen by name and stored as its index in the list, without going through the
    // panel's widgets.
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
