// murpaint's window: the side panel on the left, the canvas on the right.
#pragma once

#include <SDL.h>

#include <array>
#include <string>
#include <vector>

#include "canvas_view.h"
#include "document.h"
#include "event_script.h"
#include "hsv.h"
#include "panel_widgets.h"
#include "recorder.h"
#include "stroke.h"
#include "text.h"

namespace murpaint {

struct Options {
  int width = 800, height = 600;  // murhost replay's document
  std::string open;               // a picture to start with
  std::string script;             // scripted input
  std::string save = "murpaint.png";
  bool quitAfter = false;  // quit when the script has played
  int windowWidth = 1120, windowHeight = 820;
};

struct EffectSettings {
  std::vector<std::string> names;  // the catalogue's effects built here
  int chosen = 0;
  std::array<int, 3> amounts{500, 500, 500};
  int option = 0;
};

class App {
 public:
  explicit App(Options options) : options_(std::move(options)) {}
  int run();  // the exit code

 private:
  bool start(std::string &message);
  void stop();
  void frame();
  void layoutPanel();  // panel.cpp

  // Input (app_input.cpp; scripts in app_script.cpp).
  void handle(const SDL_Event &e);
  void pointerDown(int x, int y, double pressure);
  void pointerMove(int x, int y, double pressure, bool held);
  void pointerUp();
  void key(const SDL_KeyboardEvent &k);
  bool playScript();  // plays the next scripted event; false when none is left
  bool playEvent(const ScriptEvent &e, std::string &message);

  // Actions (app.cpp).
  void undo();
  void redo();
  bool savePicture(const std::string &path);
  bool saveScript(const std::string &path);
  bool saveScreenshot(const std::string &path);
  void openPicture(const std::string &path);
  void applyEffect();  // effects.cpp
  // Records an undo step of the current layer (or its mask) for the recorder's action.
  void newStep(std::string records, std::string unreplayable, bool mask = false);
  void changed();      // the panel shows the new state
  void layersChanged();  // the canvas too
  void say(std::string message);

  Options options_;
  SDL_Window *window_ = nullptr;
  Text text_;
  Document doc_;
  CanvasView view_;
  Panel panel_;
  Stroke stroke_;
  Recorder recorder_;
  Brush brush_;
  Hsv hsv_;
  EffectSettings effects_;
  SDL_Surface *hueBar_ = nullptr, *svBox_ = nullptr;
  double svHue_ = -1;  // the hue svBox_ was drawn for

  SDL_Rect panelArea_{0, 0, 0, 0};
  bool panelDirty_ = true;
  bool quit_ = false;
  bool maskOverlay_ = false;
  bool spaceHeld_ = false, panning_ = false, painting_ = false;
  int mouseX_ = 0, mouseY_ = 0;
  SDL_FingerID finger_ = -1;  // the contact that paints
  int strokeCount_ = 0;
  std::string path_;  // the file field
  bool editingPath_ = false;
  std::string status_;

  std::vector<ScriptEvent> script_;
  size_t scriptNext_ = 0;
  int exitCode_ = 0;
};

}  // namespace murpaint
