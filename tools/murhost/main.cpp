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
//   murhost gallery OUT.png         every effect of the menu on a sample
//                                   picture, named under its tile
//   murhost effect NAME IN OUT.png [settings...] [--path FILE]
//                                   one effect on a picture file
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <string>
#include <vector>

#include "convert.h"
#include "demo.h"
#include "gallery.h"
#include "replay.h"

namespace {

int usage(std::FILE *out, int code) {
  std::fprintf(out,
               "usage: murhost demo [out-dir]\n"
               "       murhost demo --in PICTURE [out-dir]\n"
               "       murhost replay SCRIPT OUT.png\n"
               "       murhost convert IN OUT   (.png .jpg .bmp .gif .pcx .psd .tga .tif .emf)\n"
               "       murhost gallery OUT.png [--examples DIR]\n"
               "       murhost effect NAME IN OUT.png [amount1..6 option1 option2 switch1..6] [--path FILE]\n"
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
  if (command == "gallery" && (argc == 3 || (argc == 5 && std::strcmp(argv[3], "--examples") == 0)))
    return murhost::runGallery(argv[2], argc == 5 ? argv[4] : "examples");
  if (command == "effect" && argc >= 5) {
    std::vector<int> settings;
    std::string path;
    for (int i = 5; i < argc; ++i) {
      if (std::strcmp(argv[i], "--path") == 0 && i + 1 < argc) path = argv[++i];
      else settings.push_back(std::atoi(argv[i]));
    }
    return murhost::runEffect(argv[2], argv[3], argv[4], settings, path);
  }
  if (command == "help" || command == "--help" || command == "-h") return usage(stdout, 0);
  return usage(stderr, 2);
}
