/*
 * Keeps the panel's widgets in a flat list, finds the one under the pointer, hands its callback
 * the pointer's place as fractions, and draws the list in order. A press on a slider or area
 * stores its id, and drags then go to that id until the release, even when the pointer has left
 * the widget. An id is held and not a pointer, because a callback may rebuild the list between two
 * events.
 */
#include "panel_widgets.h"

#include <algorithm>

namespace murpaint {
namespace {

constexpr SDL_Color kInk{230, 230, 230, 255}, kDim{150, 150, 150, 255};

Uint32 rgb(SDL_Surface *s, int r, int g, int b) { return SDL_MapRGB(s->format, Uint8(r), Uint8(g), Uint8(b)); }

void frame(SDL_Surface *s, const SDL_Rect &r, Uint32 c) {
  const SDL_Rect sides[] = {{r.x, r.y, r.w, 1}, {r.x, r.y + r.h - 1, r.w, 1}, {r.x, r.y, 1, r.h},
                            {r.x + r.w - 1, r.y, 1, r.h}};
  SDL_FillRects(s, sides, 4, c);
}

}  // namespace

Widget widget(std::string id, WidgetKind kind, SDL_Rect rect, std::string label) {
  Widget w;
  w.id = std::move(id), w.kind = kind, w.rect = rect, w.label = std::move(label);
  return w;
}

// The returned reference is valid only until the next add or clear, since the vector may move its
// elements.
Widget &Panel::add(Widget w) {
  widgets_.push_back(std::move(w));
  return widgets_.back();
}

const Widget *Panel::find(const std::string &id) const {
  for (const Widget &w : widgets_)
    if (w.id == id) return &w;
  return nullptr;
}

// Widgets without a callback are passed over, so a press on a plain label or swatch is not taken.
// Where two overlap, the one added first wins.
const Widget *Panel::at(int x, int y) const {
  const SDL_Point p{x, y};
  for (const Widget &w : widgets_)
    if (w.change && SDL_PointInRect(&p, &w.rect)) return &w;
  return nullptr;
}

void Panel::deliver(const Widget &w, int x, int y) const {
  // Dividing by the width less one lets the last pixel reach 1: in a slider 101 wide, offset 100
  // gives 1.0. The clamp serves drags beyond the edges, and the inner max avoids dividing by zero.
  const double fx = std::clamp((x - w.rect.x) / double(std::max(1, w.rect.w - 1)), 0.0, 1.0);
  const double fy = std::clamp((y - w.rect.y) / double(std::max(1, w.rect.h - 1)), 0.0, 1.0);
  w.change(fx, fy);
}

bool Panel::press(int x, int y) {
  const Widget *w = at(x, y);
  if (!w) return false;
  if (w->kind == WidgetKind::Slider || w->kind == WidgetKind::Area) held_ = w->id;
  // The callback may lay the panel out again: copy what it needs first.
  const Widget copy = *w;
  deliver(copy, x, y);
  return true;
}

bool Panel::drag(int x, int y) {
  if (held_.empty()) return false;
  // A new layout may have dropped the held id. The drag then does nothing but still counts as
  // taken.
  if (const Widget *w = find(held_)) {
    const Widget copy = *w;
    deliver(copy, x, y);
  }
  return true;
}

void Panel::draw(SDL_Surface *s, const SDL_Rect &area, const Text &text) const {
  SDL_SetClipRect(s, &area);
  SDL_FillRect(s, &area, rgb(s, 40, 42, 46));
  const int lh = text.lineHeight();
  for (const Widget &w : widgets_) {
    const SDL_Rect &r = w.rect;
    const int ty = r.y + (r.h - lh) / 2;
    switch (w.kind) {
      case WidgetKind::Label:
        text.draw(s, w.label, r.x, ty, w.on ? kInk : kDim);
        break;
      case WidgetKind::Button:
      case WidgetKind::Toggle: {
        SDL_FillRect(s, &r, w.on ? rgb(s, 70, 110, 170) : rgb(s, 60, 63, 70));
        SDL_Rect inside{r.x + 1, r.y + 1, r.w - 2, r.h - 2};  // a long label is cut at the edge
        // The clip is limited to the panel as well as the button, and is set back to the panel
        // afterwards for the frame and the widgets that follow.
        SDL_IntersectRect(&inside, &area, &inside);
        SDL_SetClipRect(s, &inside);
        text.draw(s, w.label, r.x + 5, ty, kInk);
        SDL_SetClipRect(s, &area);
        frame(s, r, rgb(s, 90, 94, 102));
        break;
      }
      case WidgetKind::Field:
        SDL_FillRect(s, &r, w.on ? rgb(s, 25, 25, 28) : rgb(s, 32, 33, 36));
        frame(s, r, w.on ? rgb(s, 120, 160, 220) : rgb(s, 90, 94, 102));
        text.draw(s, w.label + (w.on ? "|" : ""), r.x + 4, ty, kInk);
        break;
      case WidgetKind::Slider: {
        SDL_FillRect(s, &r, rgb(s, 32, 33, 36));
        const int span = std::max(1, w.maximum - w.minimum);
        SDL_Rect fill = r;
        // Widened so that the product cannot overflow an int. A value of 30 on a 0 to 100 slider
        // 200 wide fills 60 pixels.
        fill.w = int((long long)(w.value - w.minimum) * r.w / span);
        SDL_FillRect(s, &fill, rgb(s, 60, 90, 140));
        frame(s, r, rgb(s, 90, 94, 102));
        text.draw(s, w.label + " " + std::to_string(w.value), r.x + 5, ty, kInk);
        break;
      }
      case WidgetKind::Swatch:
        SDL_FillRect(s, &r, rgb(s, w.colour.r, w.colour.g, w.colour.b));
        frame(s, r, rgb(s, 200, 200, 200));
        break;
      case WidgetKind::Area:
        if (w.image) {
          // SDL writes the clipped rectangle back into its destination argument, so the blit gets
          // a copy.
          SDL_Rect at = r;
          SDL_BlitSurface(w.image, nullptr, s, &at);
        }
        frame(s, r, rgb(s, 90, 94, 102));
        if (w.markX >= 0) {
          // A 7 by 7 frame centred on the marked pixel; a negative markX means there is no mark.
          const SDL_Rect m{r.x + int(w.markX * (r.w - 1)) - 3, r.y + int(w.markY * (r.h - 1)) - 3, 7, 7};
          frame(s, m, rgb(s, 255, 255, 255));
        }
        break;
    }
  }
  SDL_SetClipRect(s, nullptr);
}

}  // namespace murpaint
