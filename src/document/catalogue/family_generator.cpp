// Generators: each draws over the layer through a script effect of the
// image-script library, in the library's channel order, and commits what it
// drew. The seed repeats a picture; the colour is white unless option1 asks
// for the call's colour.
#include <algorithm>
#include <string_view>

#include "document/catalogue/families.h"

namespace mur::catalogue {
namespace {

using Slots = std::initializer_list<std::pair<int32_t, int32_t>>;

// The values every generator derives from the call.
struct Drawn {
  // Works out the values the generators share, once per call. The Effect is held by reference, so
  // a Drawn must not outlive the call it was built from.
  explicit Drawn(const Effect &e) : e(e) {
    // Multiplied in 64 bits, because width times height can pass the 32-bit range.
    const int64_t pixels = int64_t(e.w) * int64_t(e.h);
    // Both units are at least 1, so a small layer still gets a nonzero count: 640 by 480 gives
    // many = 307 and few = 30, while 50 by 50 gives 2 and 1.
    many = std::max<int64_t>(1, pixels / 1000);
    few = std::max<int64_t>(1, pixels / 10000);
    const bool coloured = e.args.option1 != 0;
    red = coloured ? e.args.red : 255, green = coloured ? e.args.green : 255, blue = coloured ? e.args.blue : 255;
    style = styleOf(e.args.option2);
  }
  // The menu's blend style as the library numbers it.
  static int32_t styleOf(int32_t option2) {
    // Option 0 becomes 12, and 1 to 12 move down by one, so 1 gives 0 and 12 gives 11. Anything
    // else passes through unchanged.
    if (option2 == 0) return 12;
    if (option2 >= 1 && option2 <= 12) return option2 - 1;
    return option2;
  }
  int32_t t(double x) const { return Effect::trunc32(x); }
  // A count from p: the amount range 0-1000 bounds the work.
  int32_t count(int64_t unit, float p) const { return t(double(unit) * std::clamp(p, 0.0f, 100.0f)); }
  int32_t s(int n) const { return e.switchByte(n); }

  const Effect &e;
  int64_t many, few;
  int32_t red, green, blue, style;
};

// The slots only view the caller's braced list, which ends with the call, so they must not be
// stored. A script that fails leaves the layer uncommitted.
void generate(Effect &e, int32_t number, Slots slots) {
  e.reload();
  if (e.script(number, true, slots, e.src32)) e.commit(e.src32);
}

// Each pair is a slot number and its value. The numbers belong to the script being run: the style
// is slot 14 here but 12 in points and 15 in splines, so lists cannot be copied between
// generators.
void lines(Effect &e) {
  const Drawn d(e);
  const float *p = e.p;
  // With few = 30 a p[0] of 2.5 puts 75 in slot 4. The factor 0.01 * 360 turns a setting of 25
  // into 90.
  generate(e, 1, {{14, d.style}, {3, e.args.seed}, {4, d.count(d.few, p[0])}, {5, d.t(p[1] * 10)}, {18, d.t(p[2])},
                  {6, d.t(p[3] * 0.01 * 360)}, {7, d.t(p[4] * 0.25)}, {17, d.t(p[5])}, {15, d.s(1)}, {16, d.s(2)},
                  {8, d.red}, {9, d.green}, {10, d.blue}});
}

void points(Effect &e) {
  const Drawn d(e);
  const float *p = e.p;
  // Counts in units of many, not few: at 640 by 480 a p[0] of 2 gives 614 here and 60 in lines.
  generate(e, 43, {{12, d.style}, {3, e.args.seed}, {4, d.count(d.many, p[0])}, {5, d.t(p[1] * 0.25)},
                   {14, d.t(p[2])}, {13, d.s(1)}, {6, d.red}, {7, d.green}, {8, d.blue}});
}

void circles(Effect &e) {
  const Drawn d(e);
  const float *p = e.p;
  generate(e, 2, {{14, d.style}, {3, e.args.seed}, {4, d.count(d.few, p[0])}, {5, d.t(p[1] * 10)}, {18, d.t(p[2])},
                  {7, d.t(p[3] * 0.25)}, {17, d.t(p[4])}, {15, d.s(1)}, {16, d.s(2)}, {8, d.red}, {9, d.green},
                  {10, d.blue}});
}

void rectangles(Effect &e) {
  const Drawn d(e);
  const float *p = e.p;
  generate(e, 3, {{14, d.style}, {3, e.args.seed}, {4, d.count(d.few, p[0])}, {5, d.t(p[1] * 10)},
                  {6, d.t(p[2] * 10)}, {18, d.t(p[3])}, {7, d.t(p[4] * 0.25)}, {17, d.t(p[5])}, {15, d.s(1)},
                  {16, d.s(2)}, {8, d.red}, {9, d.green}, {10, d.blue}});
}

void splines(Effect &e) {
  const Drawn d(e);
  const float *p = e.p;
  generate(e, 4, {{15, d.style}, {3, e.args.seed}, {4, d.count(d.few, p[0])}, {5, d.t(p[1] * 0.64)},
                  {7, d.t(p[2] * 10)}, {18, d.t(p[3])}, {8, d.t(p[4] * 0.25)}, {17, d.t(p[5])}, {16, d.s(1)},
                  {9, d.red}, {10, d.green}, {11, d.blue}});
}

void worms(Effect &e) {
  const Drawn d(e);
  const float *p = e.p;
  generate(e, 37, {{14, d.style}, {3, e.args.seed}, {4, d.count(d.few, p[0])}, {5, d.t(p[1] * 10)},
                   {6, d.t(p[2] * 10)}, {7, d.t(p[3] * 0.25)}, {16, d.t(p[4])}, {15, d.s(1)}, {8, d.red},
                   {9, d.green}, {10, d.blue}});
}

void fibers(Effect &e) {
  const Drawn d(e);
  const float *p = e.p;
  // Slot 4 does not depend on the layer's size; the clamp and the added 4 keep it between 4 and
  // 104.
  generate(e, 59, {{16, d.style}, {3, e.args.seed}, {4, d.t(std::clamp(p[0], 0.0f, 100.0f) + 4)},
                   {5, d.t(p[1] * 10)}, {6, d.t(p[2] * 0.25)}, {12, d.t(p[3])}, {7, d.t(p[4] * 0.25)},
                   {11, d.t(p[5])}, {8, d.red}, {9, d.green}, {10, d.blue}});
}

void trees(Effect &e) {
  const Drawn d(e);
  const float *p = e.p;
  generate(e, 58, {{15, d.style}, {3, e.args.seed}, {4, d.count(d.few, p[0])}, {19, d.t(p[1])},
                   {5, d.t(p[2] * 10)}, {6, d.t(p[3] * float(0.1))}, {8, d.t(p[4] * 0.25)}, {17, d.t(p[5])},
                   {16, d.s(1)}, {9, d.red}, {10, d.green}, {11, d.blue}});
}

void noise(Effect &e) {
  const Drawn d(e);
  const float *p = e.p;
  // When relative, the first two settings are percentages of the layer's width and height: 50 on a
  // width of 640 gives 321, otherwise 51. The added 1 keeps a setting of 0 from giving 0.
  const bool relative = e.args.switches[1] != 0;
  const int32_t across = relative ? d.t(p[0] * 0.01 * e.w + 1) : d.t(p[0] + 1);
  const int32_t down = relative ? d.t(p[1] * 0.01 * e.h + 1) : d.t(p[1] + 1);
  generate(e, 21, {{13, d.style}, {3, e.args.seed}, {4, across}, {5, down}, {6, d.t(p[2])}, {14, d.s(1)},
                   {7, d.red}, {8, d.green}, {9, d.blue}});
}

void blobs(Effect &e) {
  const Drawn d(e);
  generate(e, 20, {{13, d.style}, {3, e.args.seed}, {4, d.count(d.few, e.p[0])}, {5, d.t(e.p[1] * 10)},
                   {14, d.s(1)}, {7, d.red}, {8, d.green}, {9, d.blue}});
}

void plasma(Effect &e) {
  const Drawn d(e);
  generate(e, 5, {{11, d.style}, {3, e.args.seed}, {4, d.t(e.p[0] * 5)}, {12, d.s(1)}, {5, d.red}, {6, d.green},
                  {7, d.blue}});
}

void sinePlasma(Effect &e) {
  const Drawn d(e);
  // The single-precision third lies slightly above 1/3, so a multiple of three does not truncate
  // one too low: 99 gives 33. No seed is passed, so the picture's inputs are the settings, style
  // and colour.
  const float *p = e.p, third = float(1) / 3;
  generate(e, 24, {{13, d.style}, {3, d.t(p[0] * third)}, {4, d.t(p[1] * third)}, {5, d.t(p[2] * 2.5)},
                   {6, d.t(p[3] * 2.5)}, {7, d.red}, {8, d.green}, {9, d.blue}});
}

// Reads nothing from p; the seed, style, switch and colour are its whole input.
void fractalPlasma(Effect &e) {
  const Drawn d(e);
  generate(e, 55, {{10, d.style}, {3, e.args.seed}, {11, d.s(1)}, {4, d.red}, {5, d.green}, {6, d.blue}});
}

void perlinNoise(Effect &e) {
  const Drawn d(e);
  generate(e, 11, {{12, d.style}, {3, e.args.seed}, {4, d.t(e.p[0] + 1)}, {5, d.t(e.p[1] + 1)}, {13, d.s(1)},
                   {6, d.red}, {7, d.green}, {8, d.blue}});
}

// Here option1 goes to the script as a plain number in slot 6. The colour worked out by Drawn is
// not passed, and neither is a seed.
void pattern(Effect &e) {
  const Drawn d(e);
  const float *p = e.p;
  generate(e, 42, {{10, d.style}, {3, d.t(p[0])}, {4, d.t(p[1])}, {12, d.t(p[2])}, {5, d.t(p[3] * 0.25)},
                   {11, d.t(p[4])}, {6, e.args.option1}, {13, d.s(1)}});
}

struct Named {
  std::string_view name;
  EffectFn run;
};

// Names are compared exactly, case included. The "Generate" prefix keeps "Generate Perlin Noise"
// apart from the "Perlin Noise" of the library effects.
constexpr Named kGenerators[] = {
    {"Lines", lines},
    {"Points", points},
    {"Circles", circles},
    {"Rectangles", rectangles},
    {"Splines", splines},
    {"Worms", worms},
    {"Fibers", fibers},
    {"Trees", trees},
    {"Generate Noise", noise},
    {"Blobs", blobs},
    {"Plasma", plasma},
    {"Sine Plasma", sinePlasma},
    {"Fractal Plasma", fractalPlasma},
    {"Generate Perlin Noise", perlinNoise},
    {"Pattern", pattern},
};

}  // namespace

EffectFn generatorEffect(std::string_view name) {
  for (const Named &n : kGenerators)
    if (n.name == name) return n.run;
  return nullptr;
}

// Gives callers outside the same mapping the generators use, so the style numbering is kept in one
// place.
int32_t generatorStyle(int32_t option2) { return Drawn::styleOf(option2); }

}  // namespace mur::catalogue
