// murhost: a small command-line host that drives the engine the way a paint
// program does.
//
//   murhost demo [out-dir]          a layered document with a title banner,
//                                   strokes with every built-in tool and a
//                                   strip of brush tips,
//                                   rendered to out-dir/demo.png (and a 4x
//                                   zoom to out-dir/demo-zoom.png)
//   murhost demo --in PICTURE [out-dir]
//                                   the same with a picture file loaded into a
//                                   layer and painted over
//   murhost replay SCRIPT OUT.png   paints a paint script and writes the
//                                   picture
//   murhost convert IN OUT          a picture file to another format (by
//                                   OUT's extension)
#include <cstdio>
#include <cstring>
#include <string>

#include "convert.h"
#include "demo.h"
#include "replay.h"

namespace {

int usage(std::FILE *out, int code) {
  std::fprintf(out,
               "usage: murhost demo [out-dir]\n"
               "       murhost demo --in PICTURE [out-dir]\n"
               "       murhost replay SCRIPT OUT.png\n"
               "       murhost convert IN OUT   (.png .jpg .bmp .gif .pcx .psd .tga .tif .emf)\n"
               "       murhost help\n\n");
  murhost::printReplayHelp(out);
  return code;
}

}  // namespace

int main(int argc, char **argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "demo" && argc >= 4 && std::strcmp(argv[2], "--in") == 0 && argc <= 5)
    return murhost::runDemo(argc > 4 ? argv[4] : "out", argv[3]);
  if (command == "demo" && argc <= 3) return murhost::runDemo(argc > 2 ? argv[2] : "out");
  if (command == "convert" && argc == 4) return murhost::convertPicture(argv[2], argv[3]);
  if (command == "replay" && argc == 4) return murhost::replayScript(argv[2], argv[3]);
  if (command == "help" || command == "--help" || command == "-h") return usage(stdout, 0);
  return usage(stderr, 2);
}
