/*
 * Draws strings onto SDL surfaces in one font, which open() must load before draw() or
 * lineHeight() use it and close() releases.
 */
#include "text.h"

#include <cstdlib>

namespace murpaint {

constexpr int kPointSize = 12;

bool Text::open(std::string &message) {
  if (TTF_Init() != 0) {
    message = std::string("SDL_ttf: ") + TTF_GetError();
    return false;
  }
  const char *path = std::getenv("MURPAINT_FONT");
  // A variable set but empty counts as unset.
  if (!path || !*path) path = MURPAINT_FONT;
  font_ = TTF_OpenFont(path, kPointSize);
  if (!font_) {
    message = std::string("cannot open the font ") + path + " (fonts-dejavu-core): " + TTF_GetError();
    return false;
  }
  return true;
}

void Text::close() {
  if (font_) TTF_CloseFont(font_);
  font_ = nullptr;
  // Also covers open() failing after TTF_Init(), when no font was loaded.
  if (TTF_WasInit()) TTF_Quit();
}

int Text::draw(SDL_Surface *surface, const std::string &text, int x, int y, SDL_Color colour) const {
  if (text.empty()) return 0;
  SDL_Surface *s = TTF_RenderUTF8_Blended(font_, text.c_str(), colour);
  if (!s) return 0;
  SDL_Rect at{x, y, s->w, s->h};
  SDL_BlitSurface(s, nullptr, surface, &at);
  // The blit clips at, so the unclipped width comes from s, before it is freed.
  const int w = s->w;
  SDL_FreeSurface(s);
  return w;
}

int Text::lineHeight() const { return TTF_FontLineSkip(font_); }

}  // namespace murpaint
