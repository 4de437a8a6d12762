// The script distortions run twice: the script library moves colour only,
// so a first pass carries the alpha in the red channel and keeps what comes
// out, and a second pass distorts the colour and gets the distorted alpha
// back. When the first pass fails the alpha stays as it was and the second
// pass still runs.
#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "document/catalogue/family_distort.h"
#include "outside/channel_ops.h"

namespace mur::catalogue {
namespace {

using Slots = std::initializer_list<std::pair<int32_t, int32_t>>;

// How the two colour sources are had and whether the result is divided out:
// Framed refreshes, then refreshes and premultiplies, and posts at the end;
// FramedFirst premultiplies the first source only, reloads the second and
// posts; Plain reloads both and posts nothing.
enum class Sources { Framed, FramedFirst, Plain };

constexpr int32_t kRed = 0, kAlpha = 3;

void twoPass(Effect &e, Sources sources, int32_t number, Slots slots) {
  if (sources == Sources::Plain) e.reload();
  else e.refresh();
  if (sources == Sources::FramedFirst) e.pre(e.src32);
  uint8_t *alpha = e.plane();
  if (!alpha) return;
  const int32_t row = e.w * 4;
  splitChannel(e.src32, e.w, e.h, 4, row, kAlpha, alpha, e.w);
  combineChannel(e.src32, e.w, e.h, 4, row, kRed, alpha, e.w);
  if (e.script(number, false, slots, e.src32)) splitChannel(e.src32, e.w, e.h, 4, row, kRed, alpha, e.w);
  if (sources == Sources::Framed) {
    e.refresh();
    e.pre(e.src32);
  } else {
    e.reload();
  }
  if (!e.script(number, false, slots, e.src32)) return;
  combineChannel(e.src32, e.w, e.h, 4, row, kAlpha, alpha, e.w);
  if (sources != Sources::Plain) e.post(e.src32);
  e.commit(e.src32);
}

int32_t whole(double v) { return Effect::trunc32(v); }
const double kThird = double(float(1.0 / 3));  // 0.33333334

void twirl(Effect &e) {
  const float p2 = std::max(e.p[1], 1.0f), p3 = std::max(e.p[2], 1.0f);
  twoPass(e, Sources::Framed, 6,
          {{3, whole(e.p[0] * 7.2 - 360)}, {4, whole(p2)}, {5, whole(p3)}, {7, e.switchByte(1)}});
}

void sineDistortion(Effect &e) {
  twoPass(e, Sources::Framed, 13,
          {{3, whole(e.w * 0.01 * e.p[0])},
           {4, whole(e.h * 0.01 * e.p[1])},
           {5, whole(e.p[2] * kThird)},
           {6, whole(e.p[3] * kThird)},
           {7, whole(e.w * 0.01 * e.p[4] - 1)},
           {8, whole(e.h * 0.01 * e.p[5] - 1)},
           {9, e.switchByte(1)}});
}

void kaleidoscope(Effect &e) {
  twoPass(e, Sources::FramedFirst, 49,
          {{3, whole(e.w * 0.01 * e.p[0])}, {4, whole(e.h * 0.01 * e.p[1])}, {5, whole(e.p[2] * kThird)},
           {6, e.args.option1}});
}

void scratch(Effect &e) {
  twoPass(e, Sources::Plain, 56,
          {{3, e.args.seed},
           {4, whole(e.p[0])},
           {5, whole(e.p[1] * 4.0)},
           {6, whole(e.p[2] * 3.6)},
           {7, e.switchByte(1)},
           {9, e.switchByte(2)}});
}

void waves(Effect &e) {
  twoPass(e, Sources::Framed, 16,
          {{3, whole(e.p[0] * 10.0)}, {4, whole(e.p[1] * 5.0)}, {6, whole(e.p[2] * 3.6)}, {5, e.switchByte(1)}});
}

void divider(Effect &e) { twoPass(e, Sources::Plain, 17, {{3, whole(e.p[0])}, {4, whole(e.p[1])}}); }

void carpet(Effect &e) { twoPass(e, Sources::Plain, 18, {{3, whole(e.p[0] * 5.0)}, {4, whole(e.p[1] * 5.0)}}); }

void glass(Effect &e) {
  twoPass(e, Sources::Plain, 39, {{3, e.args.seed}, {4, whole(e.p[0] * 10.0)}, {5, whole(e.p[1] * 0.25)}});
}

void voxel(Effect &e) { twoPass(e, Sources::Plain, 22, {{3, whole(e.p[0] + 4.0)}}); }

void zoom(Effect &e) {
  twoPass(e, Sources::Framed, 50,
          {{3, whole(e.p[0] * 10.0 + 1)},
           {4, whole(e.p[1] * 20.0 - 1000)},
           {5, whole(e.p[2] * 20.0 - 1000)},
           {7, e.switchByte(1)}});
}

void rotate(Effect &e) { twoPass(e, Sources::Framed, 51, {{3, whole(e.p[0] * 7.2 - 360)}, {4, whole(e.p[1] * 10.0)}}); }

void tilt(Effect &e) {
  twoPass(e, Sources::Framed, 54, {{3, whole(e.p[0] * 20.0 - 1000)}, {4, whole(e.p[1] * 20.0 - 1000)}});
}

void seamless(Effect &e) { twoPass(e, Sources::Plain, 52, {{3, whole(e.p[0] * 3.0)}}); }

struct Named {
  std::string_view name;
  EffectFn run;
};

constexpr Named kScripts[] = {
    {"Twirl", twirl},   {"Sine Distortion", sineDistortion}, {"Kaleidoscope", kaleidoscope}, {"Scratch", scratch},
    {"Waves", waves},   {"Divider", divider},                {"Carpet", carpet},             {"Glass", glass},
    {"Voxel", voxel},   {"Zoom", zoom},                      {"Rotate", rotate},             {"Tilt", tilt},
    {"Seamless", seamless},
};

}  // namespace

EffectFn distortScriptEffect(std::string_view name) {
  for (const Named &n : kScripts)
    if (n.name == name) return n.run;
  return nullptr;
}

}  // namespace mur::catalogue
