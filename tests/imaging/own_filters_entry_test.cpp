// The own filters' entries, the name table and the context they leave.
#include <cstring>
#include <string>

#include "imaging/work_buffers.h"
#include "own_filters_support.h"
#include "support/engine_fixture.h"

namespace mur::test {
namespace {

// This returns a reference to the one global context, so what a test reads is whatever the latest
// filter call left there. Copy it to keep an earlier state.
FilterContext &context() { return g_filterContext; }

TEST(OwnFilterEntry, FillsTheWholeContextScaled) {
  Image src(2, 2, {1, 2, 3, 4}), dst(2, 2);
  FilterArgs a;
  // Levels are scaled by 0.001 and not clamped: 500 becomes 0.5, -250 becomes -0.25 and 3000
  // becomes 3.0.
  const int32_t levels[6] = {1000, 500, -250, 2, 0, 3000};
  std::memcpy(a.level, levels, sizeof levels);
  a.option1 = -7, a.option2 = 9;
  const uint8_t sw[6] = {1, 2, 3, 4, 5, 255};
  std::memcpy(a.sw, sw, sizeof sw);
  a.tint[0] = 255, a.tint[1] = 51, a.tint[2] = -255;
  // With a name that matches nothing, no filter runs, so the checks below see the context just as
  // the entry filled it.
  applyTo(src, dst, "no such filter", a);
  const FilterContext &f = context();
  EXPECT_EQ(f.source, src.px.data());
  EXPECT_EQ(f.destination, dst.px.data());
  EXPECT_EQ(f.width, 2);
  EXPECT_EQ(f.height, 2);
  // The stride counts bytes: 2 pixels of 4 channels make 8.
  EXPECT_EQ(f.stride, 8);
  EXPECT_EQ(f.level1, 1000 * 0.001);
  EXPECT_EQ(f.level2, 0.5);
  // The expected value repeats the multiplication because EXPECT_EQ is exact, and a product with
  // 0.001 may differ in its last bit from the written decimal.
  EXPECT_EQ(f.level3, -250 * 0.001);
  EXPECT_EQ(f.level4, 2 * 0.001);
  EXPECT_EQ(f.level6, 3000 * 0.001);
  EXPECT_EQ(f.option1, -7);
  EXPECT_EQ(f.option2, 9);
  EXPECT_EQ(f.switch1, 1);
  EXPECT_EQ(f.switch5, 5);
  EXPECT_EQ(f.switch6, 255);
  EXPECT_EQ(f.tint[0], 255 * 0.00392156862745098);
  EXPECT_EQ(f.tint[1], 51 * 0.00392156862745098);
  // Tint keeps its sign too, so -255 comes out near -1.
  EXPECT_EQ(f.tint[2], -255 * 0.00392156862745098);
  EXPECT_EQ(f.inPlace, 0);
  // Not in place, the destination became a copy of the source even though
  // the name matched nothing.
  EXPECT_EQ(dst.px, src.px);
}

TEST(OwnFilterEntry, NamesMatchExactly) {
  // The channels differ so that Grayscale has something to change; a grey pixel could hide whether
  // it ran.
  const Image src(3, 3, {10, 20, 30, 40});
  struct Case {
    const char *name;
    bool runs;
  };
  const Case cases[] = {{"Invert", true},   {"invert", false},   {"INVERT", false}, {"Invert ", false},
                        {" Invert", false}, {"Inver", false},    {"", false},       {"Grayscale", true},
                        {"Greyscale", false}};
  for (const Case &c : cases) {
    Image s = src, d = src;
    FilterArgs a;
    // In place, the destination is not first overwritten from the source, so any difference from
    // src comes from the filter itself.
    a.inPlace = 1;
    applyTo(s, d, c.name, a);
    EXPECT_EQ(d.px != src.px, c.runs) << c.name;
    // This call takes only a name and works on the context applyTo has just left, so it must stay
    // in the iteration where s and d are alive.
    EXPECT_EQ(ApplyNamedFilter(c.name), c.runs ? 1 : 0) << c.name;
  }
  EXPECT_EQ(ApplyNamedFilter(nullptr), 0);
}

TEST(OwnFilterEntry, NoiseReductionAndItsRGBFormAreDistinct) {
  Image src(2, 2, {100, 100, 100, 255});
  // Alpha 0 among neighbours of 255 shows blending: it rises above 0 only if the filter averages
  // alpha as well.
  src.set(1, 0, {110, 110, 110, 0});
  FilterArgs a;
  a.level[0] = 1000, a.level[1] = 1000;
  // The grey form blends alpha too; the RGB form leaves it.
  EXPECT_NE(filtered(src, "Noise Reduction", a).pixel(1, 0)[3], 0);
  EXPECT_EQ(filtered(src, "Noise Reduction RGB", a).pixel(1, 0)[3], 0);
}

TEST(OwnFilterEntry, BuffersEntryRefusesWhatItCannotIndex) {
  Image src(2, 2, {1, 2, 3, 4}), dst(2, 2, {9, 9, 9, 9});
  applyTo(src, dst, "Invert", {});  // a known state of the context
  // A copy by value, since a reference would compare the context with itself.
  const FilterContext before = context();
  struct Case {
    uint8_t *source, *destination;
    int32_t w, h;
  };
  // Each row breaks one condition: a null pointer, a zero or negative size, or 65536 x 65536 =
  // 2^32 pixels, more than 32 bits can count.
  const Case cases[] = {{nullptr, dst.px.data(), 2, 2}, {src.px.data(), nullptr, 2, 2},
                        {src.px.data(), dst.px.data(), 0, 2}, {src.px.data(), dst.px.data(), 2, -1},
                        {src.px.data(), dst.px.data(), 65536, 65536}, {src.px.data(), dst.px.data(), INT32_MIN, 2}};
  dst = Image(2, 2, {9, 9, 9, 9});
  for (const Case &c : cases) {
    ApplyNamedFilterToBuffers(c.source, c.destination, c.w, c.h, "Invert", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                              0, 0, 0, 0);
    EXPECT_EQ(context().width, before.width);
    EXPECT_EQ(context().source, before.source);
  }
  EXPECT_EQ(dst.pixel(0, 0), (Px{9, 9, 9, 9}));
}

TEST(OwnFilterEntry, SweepsLeaveInPlaceSetUntilTheNextCall) {
  Image src(4, 4, {50, 60, 70, 255}), dst(4, 4);
  for (const char *name : {"Anti Alias", "Value Blur", "Noise Reduction", "Noise Reduction RGB"}) {
    applyTo(src, dst, name, {});
    // These filters set the flag themselves, so it has to be read before another call refills the
    // context.
    EXPECT_EQ(context().inPlace, 1) << name;
    applyTo(src, dst, "Invert", {});
    EXPECT_EQ(context().inPlace, 0) << name;
  }
}

class WorkBufferFilters : public Document {};

TEST_F(WorkBufferFilters, RunOnTheWorkBuffersWhenBothExist) {
  makeCurrent(1);
  // Multiplying by 257 widens 8 bits to 16: 200 becomes 51400, whose high byte is 200 again.
  for (int32_t x = 0; x < W; ++x) setPx(1, x, 0, 200 * 257, 10 * 257, 30 * 257, 65535);
  EXPECT_EQ(ApplyNamedFilterToWorkBuffers("Invert", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), 0);
  MUR_IPLAllocSrcBuffer32();
  // The source buffer alone is not enough; the result is 1 only once both exist.
  EXPECT_EQ(ApplyNamedFilterToWorkBuffers("Invert", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), 0);
  MUR_IPLAllocDstBuffer32();
  EXPECT_EQ(ApplyNamedFilterToWorkBuffers("Invert", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), 1);
  const uint8_t *s = workBuffer(WorkBuffer::Source32), *d = workBuffer(WorkBuffer::Dest32);
  EXPECT_EQ(context().source, s);
  EXPECT_EQ(context().destination, d);
  EXPECT_EQ(context().width, W);
  EXPECT_EQ(context().height, H);
  EXPECT_EQ(context().stride, 4 * W);
  // Each colour is taken from 255 (200 gives 55, 10 gives 245, 30 gives 225), while alpha stays
  // 255.
  EXPECT_EQ(std::vector<int>(d, d + 4), (Px{55, 245, 225, 255}));
  EXPECT_EQ(std::vector<int>(s, s + 4), (Px{200, 10, 30, 255}));
  // An unknown name still reports the buffers as present.
  EXPECT_EQ(ApplyNamedFilterToWorkBuffers("Nothing", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), 1);
}

}  // namespace
}  // namespace mur::test
