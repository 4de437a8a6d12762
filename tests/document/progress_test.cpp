// Progress reports of long operations, and stopping them from the host.
#include <vector>

#include "support/codec_files.h"
#include "support/engine_fixture.h"

namespace mur::test {
namespace {

// Records every report and asks to stop at report number stopAt (1 = the
// first); 0 never stops.
struct Host {
  int stopAt = 0;
  std::vector<double> reports;
  static int32_t report(void *user, double fraction) {
    auto *h = static_cast<Host *>(user);
    h->reports.push_back(fraction);
    return h->stopAt != 0 && int(h->reports.size()) >= h->stopAt ? 1 : 0;
  }
};

class Progress : public Document {
 protected:
  Host host;
  void SetUp() override {
    Document::SetUp();
    makeCurrent(2);
    for (int32_t y = 0; y < H; ++y)
      for (int32_t x = 0; x < W; ++x) setPx(2, x, y, uint16_t(x << 10), uint16_t(y << 10), 9000, 65280);
    MUR_SetProgressCallback(Host::report, &host);
  }
  std::vector<uint16_t> layer(int32_t slot) {
    const LayerSlot &s = engine().layers.slots[slot];
    return std::vector<uint16_t>(s.px(), s.px() + size_t(s.width) * s.height * 4);
  }
  int32_t blur() {
    MUR_IPLAllocSrcBuffer32();
    MUR_IPLAllocDstBuffer32();
    return MUR_IPLImageProcess(0, "Gaussian Blur", 0, 500, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "");
  }
};

TEST_F(Progress, AnEffectStoppedBeforeItWritesLeavesTheLayer) {
  const auto before = layer(2);
  for (int stopAt : {1, 2}) {  // at the start, and before the write back
    host = Host{stopAt, {}};
    blur();
    EXPECT_EQ(layer(2), before) << stopAt;
    EXPECT_EQ(MUR_GetLastError()[0], '\0');
  }
  host = Host{};
  EXPECT_EQ(blur(), 1);
  EXPECT_NE(layer(2), before);
  ASSERT_GE(host.reports.size(), 3u);
  EXPECT_EQ(host.reports.front(), 0.0);
  EXPECT_EQ(host.reports.back(), 1.0);
  for (size_t i = 1; i < host.reports.size(); ++i) EXPECT_GE(host.reports[i], host.reports[i - 1]);
}

TEST_F(Progress, AStoppedPageWriteKeepsTheOldFile) {
  ScratchDir dir;
  const std::string path = dir.file("page.png");
  dir.write("page.png", Bytes{'o', 'l', 'd'});
  host = Host{1, {}};
  MUR_SavePageToFileRGB24(path.c_str(), ".png", 96);
  EXPECT_EQ(dir.read("page.png"), (Bytes{'o', 'l', 'd'}));
  EXPECT_EQ(MUR_GetLastError()[0], '\0');
  host = Host{};
  MUR_SavePageToFileRGB24(path.c_str(), ".png", 96);
  EXPECT_GT(dir.read("page.png").size(), 3u);
  EXPECT_EQ(host.reports.back(), 1.0);
}

TEST_F(Progress, GeometryStopsOnlyBeforeItsFirstLayer) {
  ASSERT_EQ(MUR_CreateLayer(1, W, H), 1);
  MUR_SetLayerOptions(2, 1, 0, 100, "Normal");  // the top slot, as hosts set it
  host = Host{1, {}};
  MUR_IPLResize(20, 10, "Bilinear");
  EXPECT_EQ(engine().layers.slots[1].width, W);
  EXPECT_EQ(engine().layers.slots[2].width, W);
  host = Host{2, {}};  // asked after the first layer went: the document stays whole
  MUR_IPLResize(20, 10, "Bilinear");
  EXPECT_EQ(engine().layers.slots[1].width, 20);
  EXPECT_EQ(engine().layers.slots[2].width, 20);
}

}  // namespace
}  // namespace mur::test
