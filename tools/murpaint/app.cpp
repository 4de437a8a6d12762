/*
 * Runs the paint window: a loop takes the SDL events, redraws what has changed and plays an event
 * script while no input waits. Document changes mark the panel dirty and invalidate the view, and
 * the next frame draws both. The engine's undo buffer and the recorder keep histories side by
 * side, so each new step, undo and redo has to move both. What start makes, stop releases, also
 * after a start that failed halfway.
 */
#include "app.h"

#include <cstdio>
#include <fstream>

#include "murlib.h"

namespace murpaint {
namespace {

constexpr int kPanelWidth = 250;

}  // namespace

// On false, message says why and whatever was already made stays in place; run then calls stop to
// release it.
bool App::start(std::string &message) {
  // Read before SDL starts, so a script that cannot be read ends the program without a window
  // appearing.
  if (!options_.script.empty() && !readEventScript(options_.script, script_, message)) return false;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    message = std::string("SDL: ") + SDL_GetError();
    return false;
  }
  // A touch is painted with its pressure, not also as a mouse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  // The window's own pixels, not a texture: a renderer would make SDL
  // create the window anew (another window id) and brings nothing here.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_StopTextInput();  // until the path field is clicked
  window_ = SDL_CreateWindow("murpaint", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.windowWidth,
                             options_.windowHeight, SDL_WINDOW_RESIZABLE);
  if (!window_) {
    message = std::string("SDL window: ") + SDL_GetError();
    return false;
  }
  // Asked for here only to find a failure early; frame fetches the surface again for itself.
  if (!SDL_GetWindowSurface(window_)) {
    message = std::string("SDL window surface: ") + SDL_GetError();
    return false;
  }
  if (!text_.open(message)) return false;
  const bool made = options_.open.empty() ? doc_.create(options_.width, options_.height, message)
                                          : doc_.open(options_.open, message);
  if (!made) return false;
  recorder_.reset(options_.open.empty() ? "" : "the opened picture");
  for (int i = 0; i < MUR_EffectCount(); ++i)
    if (const char *name = MUR_EffectName(i); name && MUR_EffectIsBuilt(name)) effects_.names.push_back(name);
  MUR_SetMaskOptions(255, 60, 60, 200, 40, 40, 0);  // the overlay's red checker
  path_ = options_.save;
  hsv_ = rgbToHsv(brush_.red, brush_.green, brush_.blue);
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  panelArea_ = {0, 0, kPanelWidth, h};
  // The view gets what the panel leaves: a window 1000 wide gives it 750 pixels starting at x =
  // 250.
  view_.setArea({kPanelWidth, 0, w - kPanelWidth, h});
  view_.setDocument(doc_.width(), doc_.height());
  say(std::to_string(doc_.width()) + " x " + std::to_string(doc_.height()));
  return true;
}

// Also runs after a failed start, hence the null checks. SDL_Quit comes last because the surfaces
// and the window must be freed while SDL is still up.
void App::stop() {
  doc_.release();
  if (hueBar_) SDL_FreeSurface(hueBar_);
  if (svBox_) SDL_FreeSurface(svBox_);
  text_.close();
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

int App::run() {
  std::string message;
  if (!start(message)) {
    std::fprintf(stderr, "murpaint: %s\n", message.c_str());
    stop();
    return 1;
  }
  while (!quit_) {
    SDL_Event e;
    bool any = false;
    while (!quit_ && SDL_PollEvent(&e)) {
      handle(e);
      any = true;
    }
    frame();
    // After any event the loop goes round again at once, so the script and the wait below are
    // reached only when the queue was empty.
    if (quit_ || any) continue;
    if (scriptNext_ < script_.size()) {
      playScript();
    } else if (!script_.empty() && options_.quitAfter) {
      // Only after the last script step has been played and a further frame drawn with no events
      // waiting.
      quit_ = true;
    } else if (SDL_WaitEventTimeout(nullptr, 100) == 0) {
      continue;
    }
  }
  stop();
  return exitCode_;
}

void App::frame() {
  // Fetched for each frame, since SDL replaces the window surface when the window is resized and
  // the old pointer is then invalid.
  SDL_Surface *surface = SDL_GetWindowSurface(window_);
  if (!surface) return;
  std::vector<SDL_Rect> updated;
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  view_.draw(surface, updated);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (panelDirty_) {
    layoutPanel();
    panel_.draw(surface, panelArea_, text_);
    updated.push_back(panelArea_);
    panelDirty_ = false;
  }
  // Sends only the rectangles drawn in this frame; with none, the window is left alone.
  if (!updated.empty()) SDL_UpdateWindowSurfaceRects(window_, updated.data(), int(updated.size()));
}

void App::say(std::string message) {
  status_ = std::move(message);
  panelDirty_ = true;
}

void App::changed() { panelDirty_ = true; }

void App::layersChanged() {
  panelDirty_ = true;
  view_.invalidateAll();
}

// The engine saves either the picture or the mask, never both, and the recorder gets one entry for
// it. Calling one without the other would make undo take back the wrong records.
void App::newStep(std::string records, std::string unreplayable, bool mask) {
  MUR_SaveUndoBuffer(mask ? 0 : 1, mask ? 1 : 0);
  recorder_.push(std::move(records), std::move(unreplayable));
}

void App::undo() {
  // Refused during a stroke, and when the engine has nothing to undo, so the recorder cannot step
  // back alone.
  if (stroke_.active() || !MUR_CanUndo()) return;
  MUR_Undo();
  recorder_.undo();
  doc_.followEngineLayer();
  layersChanged();
}

void App::redo() {
  if (stroke_.active() || !MUR_CanRedo()) return;
  MUR_Redo();
  recorder_.redo();
  doc_.followEngineLayer();
  layersChanged();
}

bool App::savePicture(const std::string &path) {
  std::string message;
  const bool ok = doc_.savePicture(path, message);
  view_.invalidateAll();  // the save rendered at 1:1 with its own view size
  say(message);
  return ok;
}

bool App::saveScript(const std::string &path) {
  // Written beside the target and renamed only when complete, so a failed write leaves an earlier
  // script as it was.
  std::ofstream out(path + ".tmp", std::ios::binary);
  out << recorder_.script();
  // Closing flushes the last bytes, so the check below also sees an error that appears only then,
  // such as a full disk.
  out.close();
  if (!out || std::rename((path + ".tmp").c_str(), path.c_str()) != 0) {
    std::remove((path + ".tmp").c_str());
    say("could not write " + path);
    return false;
  }
  const std::string missing = recorder_.missing();
  say("recorded " + path + (missing.empty() ? "" : " (without " + missing + ")"));
  if (!missing.empty()) std::fprintf(stderr, "murpaint: %s leaves out %s\n", path.c_str(), missing.c_str());
  return true;
}

bool App::saveScreenshot(const std::string &path) {
  SDL_Surface *surface = SDL_GetWindowSurface(window_);
  if (!surface) return false;
  std::vector<uint8_t> rgb(size_t(surface->w) * surface->h * 3);
  SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels, surface->pitch,
                    SDL_PIXELFORMAT_RGB24, rgb.data(), surface->w * 3);
  const size_t dot = path.rfind('.');
  // A path without a dot is written as PNG under the name as given; the extension only selects the
  // format.
  const std::string extension = dot == std::string::npos ? ".png" : path.substr(dot);
  const bool ok = MUR_WriteToFileRGB24(rgb.data(), surface->w, surface->h, path.c_str(), extension.c_str(), 96) == 1;
  say(ok ? "screenshot " + path : "could not write " + path);
  return ok;
}

void App::openPicture(const std::string &path) {
  std::string message;
  if (!doc_.open(path, message)) {
    say(message);
    // Width 0 means the failed open left no document, so a blank one takes its place. The status
    // line keeps the reason for the failure, as say was called before create could change message.
    if (doc_.width() == 0 && doc_.create(options_.width, options_.height, message)) view_.setDocument(doc_.width(), doc_.height());
    return;
  }
  recorder_.reset("the opened picture");
  strokeCount_ = 0;
  view_.setDocument(doc_.width(), doc_.height());
  say("opened " + path);
  layersChanged();
}

}  // namespace murpaint
