// murpaint: a small paint program on the engine.
//
//   murpaint [--size WxH] [--open PICTURE] [--save PATH] [--script EVENTS [--quit-after]]
//
// The left button paints; space + drag pans; the wheel zooms at the pointer;
// Ctrl+Z / Ctrl+Y undo and redo a stroke; Ctrl+S saves to the path field;
// M shows the selection mask; [ and ] change the size.
#include <cstdio>
#include <cstring>
#include <string>

#include "app.h"

namespace {

int usage(int code) {
  std::fprintf(code ? stderr : stdout,
               "usage: murpaint [--size WxH] [--open PICTURE] [--save PATH] [--script EVENTS [--quit-after]]\n"
               "  --size WxH      a new document of that size (default 800x600, murhost replay's)\n"
               "  --open PICTURE  start with a picture file\n"
               "  --save PATH     the path field's first value (Ctrl+S saves there)\n"
               "  --script EVENTS play scripted input (see tools/murpaint/event_script.h)\n"
               "  --quit-after    quit when the script has played\n");
  return code;
}

}  // namespace

int main(int argc, char **argv) {
  murpaint::Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--quit-after") {
      options.quitAfter = true;
    } else if (a == "--size" && hasValue) {
      if (std::sscanf(argv[++i], "%dx%d", &options.width, &options.height) != 2) return usage(2);
    } else if (a == "--open" && hasValue) {
      options.open = argv[++i];
    } else if (a == "--save" && hasValue) {
      options.save = argv[++i];
    } else if (a == "--script" && hasValue) {
      options.script = argv[++i];
    } else if (a == "--help" || a == "-h") {
      return usage(0);
    } else {
      return usage(2);
    }
  }
  return murpaint::App(options).run();
}
