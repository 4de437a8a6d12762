#include "platform/x_composition.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

namespace mur::platform {

bool compositingManagerRunning() noexcept {
  const char *name = std::getenv("DISPLAY");
  if (!name || !*name) return false;
  Display *display = XOpenDisplay(name);
  if (!display) return false;
  char selection[64];
  std::snprintf(selection, sizeof selection, "_NET_WM_CM_S%d", DefaultScreen(display));
  // An atom nobody interned has no owner: do not create it just to ask.
  const Atom atom = XInternAtom(display, selection, True);
  const bool owned = atom != None && XGetSelectionOwner(display, atom) != None;
  XCloseDisplay(display);
  return owned;
}

}  // namespace mur::platform
