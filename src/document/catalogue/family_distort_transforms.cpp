// The displacement transforms: refresh, premultiply, one transform through
// the list into the destination and, when it ran, divide the alpha out and
// commit. "Frosted Glass" works on the source as it stands.
#include <algorithm>
#include <cmath>
#include <span>
#include <string_view>

#include "document/catalogue/family_distort.h"
#include "outside/bump_map.h"

namespace mur::catalogue {
namespace {

constexpr int32_t kNearest = 0, kSmooth = 2;

int32_t larger(const Effect &e) { return std::max(e.w, e.h); }
// trunc(x) for a setting the list takes as a double: whole, never wrapped,
// however far the amount (NaN gives 0).
double whole(double x) { return x == x ? std::trunc(x) : 0.0; }
// Where a setting of 0-100 puts a centre: -size .. size, 0 in the middle.
double centreX(const Effect &e, float p) { return whole(e.w * (p * 0.01) * 2 - e.w); }
double centreY(const Effect &e, float p) { return whole(e.h * (p * 0.01) * 2 - e.h); }
// The settings the list takes as 32-bit integers, held to their range.
int32_t integer(double x) { return Effect::trunc32(x); }

bool process(Effect &e, const TransformList &list, int32_t mode) {
  const size_t bytes = size_t(e.w) * size_t(e.h) * 4;
  return list.process(std::span<const uint8_t>(e.src32, bytes), e.w, e.h, size_t(e.w) * 4,
                      std::span<uint8_t>(e.dst32, bytes), size_t(e.w) * 4, 4, mode, int32_t(e.colourWord));
}

// refresh, pre, the transform add() puts on the list and, when both it and
// the process succeed, post and commit.
template <class Add>
void transformed(Effect &e, Add &&add) {
  e.refresh();
  e.pre(e.src32);
  TransformList list;
  list.clear();
  if (!add(list) || !process(e, list, kSmooth)) return;
  e.post(e.dst32);
  e.commit(e.dst32);
}

void elliptical(Effect &e) {
  transformed(e, [&](TransformList &l) {
    return l.addElliptical(e.w, e.h, whole(e.p[0] * 0.01 * e.w), whole(e.p[1] * 0.01 * e.h), 0, 0,
                           e.args.option1);
  });
}

void lens(Effect &e) {
  transformed(e, [&](TransformList &l) { return l.addLens(e.w, e.h, whole(e.p[0] * 0.01 * larger(e)), 0, 0); });
}

void marble(Effect &e) {
  transformed(e, [&](TransformList &l) {
    return l.addMarble(e.w, e.h, float(e.p[0] * 0.01 * 5 + 0.5), float(e.p[1] * 0.01 * 80 + 3),
                       float(e.p[2] * 0.01 * 80 + 3));
  });
}

void offset(Effect &e) {
  transformed(e, [&](TransformList &l) {
    return l.addOffset(e.w, e.h, centreX(e, e.p[0]), centreY(e, e.p[1]), e.args.option1);
  });
}

void pinch(Effect &e) {
  transformed(e, [&](TransformList &l) {
    return l.addPinch(e.w, e.h, whole(e.p[0] * 0.01 * larger(e)), whole(e.p[1]), integer(centreX(e, e.p[2])),
                      integer(centreY(e, e.p[3])));
  });
}

void ripple(Effect &e) {
  transformed(e, [&](TransformList &l) {
    return l.addRipple(e.w, e.h, whole(e.p[0] * 0.01 * larger(e)), whole(e.p[1]),
                       whole(e.p[2]), centreX(e, e.p[3]), centreY(e, e.p[4]), e.args.option1);
  });
}

double turn(float p) { return whole(p * 0.01 * 360 - 180); }

void spin(Effect &e) {
  transformed(e, [&](TransformList &l) {
    return l.addSpin(e.w, e.h, whole(e.p[0] * 0.01 * larger(e)), turn(e.p[1]), integer(centreX(e, e.p[2])),
                     integer(centreY(e, e.p[3])));
  });
}

void spinWave(Effect &e) {
  transformed(e, [&](TransformList &l) {
    return l.addSpinWave(e.w, e.h, whole(e.p[0] * 0.01 * larger(e)), turn(e.p[1]), whole(e.p[2]),
                         integer(centreX(e, e.p[3])), integer(centreY(e, e.p[4])));
  });
}

void wave(Effect &e) {
  transformed(e, [&](TransformList &l) {
    return l.addWave(e.w, e.h, float(e.p[0] * 0.01 * 20), whole(e.p[1]), e.args.option1);
  });
}

void wow(Effect &e) {
  transformed(e, [&](TransformList &l) { return l.addWow(e.w, e.h, whole(e.p[0] * 0.01 * larger(e)), e.args.option1); });
}

void zigZag(Effect &e) {
  transformed(e, [&](TransformList &l) {
    return l.addZigZag(e.w, e.h, float(e.p[0] * 0.01 * 20), integer(e.p[1]), e.args.option1);
  });
}

void frostedGlass(Effect &e) {
  TransformList list;
  list.clear();
  if (list.addRandom(e.w, e.h, whole(e.p[0] * 0.5)) && process(e, list, kNearest)) e.commit(e.dst32);
}

struct Named {
  std::string_view name;
  EffectFn run;
};

constexpr Named kTransforms[] = {
    {"Elliptical", elliptical}, {"Lens", lens},   {"Marble", marble}, {"Offset", offset},
    {"Pinch", pinch},           {"Ripple", ripple}, {"Spin", spin},   {"Spin Wave", spinWave},
    {"Wave", wave},             {"Wow", wow},     {"Zig Zag", zigZag}, {"Frosted Glass", frostedGlass},
};

}  // namespace

EffectFn distortTransformEffect(std::string_view name) {
  for (const Named &n : kTransforms)
    if (n.name == name) return n.run;
  return nullptr;
}

}  // namespace mur::catalogue
