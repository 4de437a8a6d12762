// The generators that draw shapes and lines, with cairo into a coverage
// plane that the style then lays the colour through.
#include <algorithm>
#include <cmath>

#include "outside/script_gen/generator_support.h"
#include "outside/script_gen/generators.h"

namespace mur::isl {
namespace {

// Draws randomly placed strokes and shapes into a cairo coverage canvas, then lays the colour on
// the image through it. Each effect gives drawShapes its effect number, its slot numbers and a
// drawing lambda; the image changes only if the canvas closes without a cairo error. Random values
// come from one sequence, so adding, removing or reordering a draw changes the picture for
// existing seeds. The canvas stores alpha alone, so the source colour given to cairo carries only
// opacity.
constexpr double kTurn = 6.283185307179586;

// Shared frame: seeded randomness, a canvas, the draw, and the colour laid on.
template <class Draw>
bool drawShapes(uint8_t *bgra, int32_t w, int32_t h, const int32_t *v, int32_t effect, int32_t styleSlot,
                int32_t redSlot, int32_t hardSlot, Draw &&draw) {
  if (!bgra || w <= 0 || h <= 0) return false;
  CoverageCanvas canvas;
  // A hardSlot of -1 marks an effect with no such slot; it is tested before v is indexed.
  if (!canvas.open(w, h, hardSlot >= 0 && v[hardSlot] != 0)) return false;
  Random random(v[3], effect);
  draw(canvas.cr(), random);
  if (!canvas.close()) return false;
  int32_t colour[3];
  colourFromSlots(v, redSlot, colour);
  layColour(bgra, w, h, canvas.plane(), canvas.rowBytes(), v[styleSlot], colour);
  return true;
}

// value less a random share of it, up to variation per cent.
double varied(Random &r, double value, int32_t variationPercent) {
  // A value of 100 with 30 per cent variation lands above 70 and up to 100. One number is drawn
  // even at zero variation, so changing that setting does not shift the rest of the sequence.
  return value * (1.0 - r.unit() * std::clamp(variationPercent, 0, 100) / 100.0);
}

// Overlapping shapes build up under cairo's default operator: two at opacity 0.5 leave a coverage
// of about 0.75.
void strength(cairo_t *cr, double opacity) { cairo_set_source_rgba(cr, 0, 0, 0, opacity); }

}  // namespace

bool linesEffect(uint8_t *bgra, int32_t w, int32_t h, const int32_t *v) {
  return drawShapes(bgra, w, h, v, 1, 14, 8, 15, [&](cairo_t *cr, Random &r) {
    cairo_set_line_width(cr, std::max(1, v[7]));
    // Square ends replace the round caps set by open; both reach half the line width beyond the
    // end points.
    if (v[16]) cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    strength(cr, 1.0);
    for (int32_t i = 0; i < v[4]; ++i) {
      const double x = r.range(0, w), y = r.range(0, h), half = varied(r, std::max(1, v[5]), v[18]) / 2;
      // The random part spans 180 degrees either way times the variation, so 50 per cent gives up
      // to 90 degrees each side of the set angle.
      const double angle = (v[6] + (r.unit() - 0.5) * 360.0 * std::clamp(v[17], 0, 100) / 100.0) * kTurn / 360.0;
      // The line is centred on (x, y). Image y grows downward, so the sine is negated to make
      // positive angles turn anticlockwise.
      cairo_move_to(cr, x - half * std::cos(angle), y + half * std::sin(angle));
      cairo_line_to(cr, x + half * std::cos(angle), y - half * std::sin(angle));
      cairo_stroke(cr);
    }
  });
}

bool pointsEffect(uint8_t *bgra, int32_t w, int32_t h, const int32_t *v) {
  return drawShapes(bgra, w, h, v, 43, 12, 6, 13, [&](cairo_t *cr, Random &r) {
    strength(cr, 1.0);
    for (int32_t i = 0; i < v[4]; ++i) {
      // The floor of 0.5 keeps a dot one pixel across even when the radius slot is 0.
      const double x = r.range(0, w), y = r.range(0, h), radius = std::max(0.5, varied(r, v[5], v[14]));
      cairo_arc(cr, x, y, radius, 0, kTurn);
      cairo_fill(cr);
    }
  });
}

bool circlesEffect(uint8_t *bgra, int32_t w, int32_t h, const int32_t *v) {
  return drawShapes(bgra, w, h, v, 2, 14, 8, 15, [&](cairo_t *cr, Random &r) {
    cairo_set_line_width(cr, std::max(1, v[7]));
    for (int32_t i = 0; i < v[4]; ++i) {
      const double x = r.range(0, w), y = r.range(0, h), radius = std::max(0.5, varied(r, v[5], v[18]));
      strength(cr, shapeOpacity(r, v[17]));
      // Starts the circle as its own path, so no line can run to it from a current point.
      cairo_new_sub_path(cr);
      cairo_arc(cr, x, y, radius, 0, kTurn);
      v[16] ? cairo_fill(cr) : cairo_stroke(cr);
    }
  });
}

bool rectanglesEffect(uint8_t *bgra, int32_t w, int32_t h, const int32_t *v) {
  return drawShapes(bgra, w, h, v, 3, 14, 8, 15, [&](cairo_t *cr, Random &r) {
    cairo_set_line_width(cr, std::max(1, v[7]));
    // Mitred joins replace the canvas's round ones to keep the corners sharp.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    for (int32_t i = 0; i < v[4]; ++i) {
      const double x = r.range(0, w), y = r.range(0, h);
      // Width and height each take their own random share, so the proportions vary as well as the
      // size.
      const double rw = std::max(1.0, varied(r, v[5], v[18])), rh = std::max(1.0, varied(r, v[6], v[18]));
      strength(cr, shapeOpacity(r, v[17]));
      cairo_rectangle(cr, x - rw / 2, y - rh / 2, rw, rh);
      v[16] ? cairo_fill(cr) : cairo_stroke(cr);
    }
  });
}

// Curves through random steps, each point the midpoint-smoothed control of
// a quadratic turned cubic.
bool splinesEffect(uint8_t *bgra, int32_t w, int32_t h, const int32_t *v) {
  return drawShapes(bgra, w, h, v, 4, 15, 9, 16, [&](cairo_t *cr, Random &r) {
    cairo_set_line_width(cr, std::max(1, v[8]));
    const int32_t points = std::clamp(v[5], 2, 64);
    for (int32_t i = 0; i < v[4]; ++i) {
      double x = r.range(0, w), y = r.range(0, h);
      strength(cr, shapeOpacity(r, v[17]));
      cairo_move_to(cr, x, y);
      for (int32_t k = 1; k < points; ++k) {
        const double reach = varied(r, std::max(1, v[7]), v[18]), a = r.unit() * kTurn;
        const double nx = x + reach * std::cos(a), ny = y + reach * std::sin(a);
        // The control point is the middle of the step pushed half the reach in a random direction,
        // which bends each segment.
        const double b = r.unit() * kTurn, cx = (x + nx) / 2 + reach / 2 * std::cos(b), cy = (y + ny) / 2 + reach / 2 * std::sin(b);
        // A quadratic equals a cubic whose controls lie two thirds of the way from each end to its
        // control: for x 0, cx 30 and nx 60 they are 20 and 40.
        cairo_curve_to(cr, x + (cx - x) * 2 / 3, y + (cy - y) * 2 / 3, nx + (cx - nx) * 2 / 3, ny + (cy - ny) * 2 / 3, nx, ny);
        x = nx, y = ny;
      }
      cairo_stroke(cr);
    }
  });
}

// Random walks of two-pixel steps whose heading turns a little each step.
bool wormsEffect(uint8_t *bgra, int32_t w, int32_t h, const int32_t *v) {
  return drawShapes(bgra, w, h, v, 37, 14, 8, 15, [&](cairo_t *cr, Random &r) {
    cairo_set_line_width(cr, std::max(1, v[7]));
    // Tenths of a degree become radians: 150 allows up to 15 degrees either way at each step.
    const double turn = std::clamp(v[6], 0, 3600) / 10.0 * kTurn / 360.0;
    for (int32_t i = 0; i < v[4]; ++i) {
      double x = r.range(0, w), y = r.range(0, h), heading = r.unit() * kTurn;
      strength(cr, shapeOpacity(r, v[16]));
      cairo_move_to(cr, x, y);
      // Each step covers two pixels, so the length is halved: 100 gives 50 steps, and there is at
      // least one.
      for (int32_t s = 0; s < std::max(1, v[5] / 2); ++s) {
        heading += (r.unit() * 2 - 1) * turn;
        x += 2 * std::cos(heading), y += 2 * std::sin(heading);
        cairo_line_to(cr, x, y);
      }
      cairo_stroke(cr);
    }
  });
}

// Long strands running mostly down the picture, each curled by its controls.
bool fibersEffect(uint8_t *bgra, int32_t w, int32_t h, const int32_t *v) {
  return drawShapes(bgra, w, h, v, 59, 16, 8, -1, [&](cairo_t *cr, Random &r) {
    cairo_set_line_width(cr, std::max(1, v[7]));
    const double curl = std::clamp(v[6], 0, 100) * 4.0;
    for (int32_t i = 0; i < v[4]; ++i) {
      // Strands may start up to a quarter of the height above the image, so some enter across the
      // top edge.
      const double x = r.range(0, w), y = r.range(-h * 0.25, h), length = varied(r, std::max(1, v[5]), v[12]);
      strength(cr, shapeOpacity(r, v[11]));
      cairo_move_to(cr, x, y);
      // The controls sway by the full curl but the end by a quarter of it: slot value 50 gives 200
      // pixels for the controls and 50 for the end.
      cairo_curve_to(cr, x + r.range(-curl, curl), y + length / 3, x + r.range(-curl, curl), y + length * 2 / 3,
                     x + r.range(-curl, curl) / 4, y + length);
      cairo_stroke(cr);
    }
  });
}

namespace {

// Carries what stays the same through the recursion. It refers to the caller's Random, so it must
// not outlive it, and all branches draw from that one sequence.
struct TreeDraw {
  cairo_t *cr;
  Random &r;
  double spread;
};

// Strokes one segment, then recurses from its tip, finishing one side before the other. A tree of
// n levels takes 2^n - 1 strokes, 1023 at ten levels, so the cap on levels bounds the work.
// Lengths shrink by 0.7 a level: 100, 70, 49.
void branch(TreeDraw &t, double x, double y, double heading, double length, double width, int32_t levels) {
  const double nx = x + length * std::cos(heading), ny = y - length * std::sin(heading);
  cairo_set_line_width(t.cr, std::max(0.5, width));
  cairo_move_to(t.cr, x, y);
  cairo_line_to(t.cr, nx, ny);
  cairo_stroke(t.cr);
  if (levels <= 1) return;
  // Both children share this jitter, at most a quarter of the spread either way, so the fork tilts
  // as a whole while its opening stays twice the spread.
  const double jitter = (t.r.unit() - 0.5) * t.spread * 0.5;
  branch(t, nx, ny, heading + t.spread + jitter, length * 0.7, width * 0.7, levels - 1);
  branch(t, nx, ny, heading - t.spread + jitter, length * 0.7, width * 0.7, levels - 1);
}

}  // namespace

bool treesEffect(uint8_t *bgra, int32_t w, int32_t h, const int32_t *v) {
  return drawShapes(bgra, w, h, v, 58, 15, 9, 16, [&](cairo_t *cr, Random &r) {
    TreeDraw t{cr, r, std::clamp(v[19], 0, 180) * kTurn / 360.0};
    const int32_t levels = std::clamp(v[6], 1, 10);
    for (int32_t i = 0; i < v[4]; ++i) {
      const double x = r.range(0, w), y = r.range(h * 0.5, h) + 1, lean = (r.unit() - 0.5) * 0.4;
      strength(cr, shapeOpacity(r, v[17]));
      // A quarter turn points straight up because branch subtracts the sine; lean tilts the trunk
      // by up to 0.2 radians.
      branch(t, x, y, kTurn / 4 + lean, std::max(1, v[5]), std::max(1, v[8]), levels);
    }
  });
}

// Soft round blobs: a radial fade from the centre to the rim; discs when hard.
bool blobsEffect(uint8_t *bgra, int32_t w, int32_t h, const int32_t *v) {
  return drawShapes(bgra, w, h, v, 20, 13, 7, -1, [&](cairo_t *cr, Random &r) {
    for (int32_t i = 0; i < v[4]; ++i) {
      const double x = r.range(0, w), y = r.range(0, h), radius = std::max(1.0, r.range(0.5, 1.0) * v[5]);
      cairo_arc(cr, x, y, radius, 0, kTurn);
      if (v[14]) {
        strength(cr, 1.0);
      } else {
        cairo_pattern_t *fade = cairo_pattern_create_radial(x, y, 0, x, y, radius);
        cairo_pattern_add_color_stop_rgba(fade, 0, 0, 0, 0, 1);
        cairo_pattern_add_color_stop_rgba(fade, 1, 0, 0, 0, 0);
        cairo_set_source(cr, fade);
        // The context holds its own reference after cairo_set_source, so releasing this one here
        // leaves the fade usable for the fill below.
        cairo_pattern_destroy(fade);
      }
      cairo_fill(cr);
    }
  });
}

}  // namespace mur::isl
