// murhost demo: a layered document under a title banner (gradients, shapes
// and text drawn by the engine), strokes with every built-in tool and a
// strip of brush tips, rendered to out-dir/demo.png (and a 4x zoom).
#pragma once

#include <string>

namespace murhost {

// picture, when given, is loaded into a layer above the layered picture
// (through the engine's file readers) and painted over.
int runDemo(const std::string &outDir, const std::string &picture = "");

// The painted part of the demo: strokes with each built-in tool and a row
// of single dabs of each tip shape, into the layer in strokeSlot of a
// document (docHeight rows) whose rows top to top + height are kept for
// them; paperSlot is a free slot for the texture layer.
void paintDemoStrokes(int strokeSlot, int paperSlot, int width, int docHeight, int top, int height);

// Two image-brush strokes in the rows top to top + 120 of the stroke slot:
// a brush cut from pictureSlot through the clipboard, and an animated strip
// (written to outDir, which must exist).
void paintImageBrushStrokes(int strokeSlot, int pictureSlot, int width, int top, const std::string &outDir);

}  // namespace murhost
