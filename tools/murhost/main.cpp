// murhost: a small command-line host that drives the engine the way a paint
// program does.
//
//   murhost demo [out-dir]          a layered document, strokes with every
//                                   built-in tool and a strip of brush tips,
//                                   rendered to out-dir/demo.png (and a 4x
//                                   zoom to out-dir/demo-zoom.png)
//   murhost replay SCRIPT OUT.png   paints a paint script and writes the
//                                   picture
#include <cstdio>
#include <cstring>
#include <string>

#include "demo.h"
#include "replay.h"

namespace {

int usage(std::FILE *out, int code) {
  std::fprintf(out,
               "usage: murhost demo [out-dir]\n"
               "       murhost replay SCRIPT OUT.png\n"
               "       murhost help\n\n");
  murhost::printReplayHelp(out);
  return code;
}

}  // namespace

int main(int argc, char **argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "demo" && argc <= 3) return murhost::runDemo(argc > 2 ? argv[2] : "out");
  if (command == "replay" && argc == 4) return murhost::replayScript(argv[2], argv[3]);
  if (command == "help" || command == "--help" || command == "-h") return usage(stdout, 0);
  return usage(stderr, 2);
}
