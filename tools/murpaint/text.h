// Panel text through SDL_ttf in DejaVu Sans.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>

namespace murpaint {

class Text {
 public:
  bool open(std::string &message);  // the font; MURPAINT_FONT overrides the path
  void close();
  // Draws at (x, y), clipped to the surface's clip rectangle; the width drawn.
  int draw(SDL_Surface *surface, const std::string &text, int x, int y, SDL_Color colour) const;
  int lineHeight() const;

 private:
  TTF_Font *font_ = nullptr;
};

}  // namespace murpaint
