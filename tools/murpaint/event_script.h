// Scripted input for tests and demonstrations (--script FILE): one event a
// line, played one at a time once the program has handled everything before
// it, so a script gives the same result however slow the machine is.
//
//   move X Y             the pointer to window (X, Y)
//   down X Y / up X Y    the left button
//   pen-down X Y P, pen-move X Y P, pen-up X Y
//                        a touch or pen contact with pressure P (0-1)
//   wheel N              N notches at the pointer (up: zoom in)
//   key COMBO            a key press, as ctrl+z, ctrl+shift+z, space, m
//   keydown COMBO, keyup COMBO
//   click ID             the left button on the panel widget ID's centre
//   slide ID F           the left button at fraction F (0-1) across widget ID
//   text STRING          typed text (the path field)
//   effect NAME          choose the effect of that exact name
//   save PATH, record PATH, screenshot PATH
//                        the picture, the paint script, the window as PNG
//   quit
// Blank lines and lines starting with # are skipped.
#pragma once

#include <string>
#include <vector>

namespace murpaint {

struct ScriptEvent {
  int line;
  std::string verb;
  std::vector<std::string> words;  // after the verb; for text, save, record and effect one word, the rest of the line
};

// False and a message naming the line for an unknown verb or a wrong count.
bool readEventScript(const std::string &path, std::vector<ScriptEvent> &events, std::string &message);

}  // namespace murpaint
