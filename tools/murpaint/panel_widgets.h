// The side panel's widgets: buttons, toggles, sliders, the colour fields and
// the path field. The app lays them out afresh whenever its state changes;
// each has a stable id that event scripts click by.
#pragma once

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "text.h"

namespace murpaint {

enum class WidgetKind { Button, Toggle, Slider, Label, Swatch, Area, Field };

struct Widget {
  std::string id;
  WidgetKind kind = WidgetKind::Label;
  SDL_Rect rect{0, 0, 0, 0};
  std::string label;
  int value = 0, minimum = 0, maximum = 100;  // sliders
  bool on = false;                            // toggles; the chosen button of a group
  SDL_Color colour{0, 0, 0, 255};             // swatches
  SDL_Surface *image = nullptr;               // areas (the colour fields), not owned
  double markX = -1, markY = -1;              // areas: the chosen place, 0-1
  // Buttons and toggles: on press. Sliders: the new value. Areas: the
  // pointer's place across and down, 0-1.
  std::function<void(double, double)> change;
};

// A widget of that kind; the caller fills in the rest.
Widget widget(std::string id, WidgetKind kind, SDL_Rect rect, std::string label = "");

class Panel {
 public:
  void clear() { widgets_.clear(); }
  Widget &add(Widget w);
  const Widget *find(const std::string &id) const;

  // Pointer handling; true when the panel took the event.
  bool press(int x, int y);
  bool drag(int x, int y);
  void release() { held_.clear(); }
  bool holding() const { return !held_.empty(); }

  void draw(SDL_Surface *surface, const SDL_Rect &area, const Text &text) const;

 private:
  void deliver(const Widget &w, int x, int y) const;
  const Widget *at(int x, int y) const;

  std::vector<Widget> widgets_;
  std::string held_;  // id of the slider or area being dragged
};

}  // namespace murpaint
