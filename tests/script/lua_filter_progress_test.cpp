// A filter script's progress reaches the host, which may stop the run while
// the script has written nothing to the layer or the mask.
#include "script/lua_filter_fixture.h"

namespace mur::test {
namespace {

struct Stopper {
  int stopAt = 0;  // report number that asks to stop; 0 never
  std::vector<double> reports;
  static int32_t report(void *user, double fraction) {
    auto *s = static_cast<Stopper *>(user);
    s->reports.push_back(fraction);
    return s->stopAt && int(s->reports.size()) >= s->stopAt ? 1 : 0;
  }
};

// Whitens the picture, telling the host how far it got, and ends early when asked.
constexpr const char *kWhiten = R"(
for y = 0, height - 1 do
  for x = 0, width - 1 do set_rgb(x, y, 1, 1, 1) end
  progress((y + 1) / height)
  if is_escape() == 1 then return end
end
)";

TEST_F(LuaFilter, TheHostCanStopARunBeforeItWrites) {
  Stopper host;
  MUR_SetProgressCallback(Stopper::report, &host);
  const auto before = layerCopy();
  for (int stopAt : {1, 3}) {  // before the script starts, and inside it
    host = Stopper{stopAt, {}};
    run(kWhiten);
    EXPECT_EQ(layerCopy(), before) << stopAt;
    EXPECT_TRUE(caught.boxes.empty()) << stopAt;
    EXPECT_EQ(MUR_GetLastError()[0], '\0');
  }
  EXPECT_EQ(host.reports.size(), 3u);  // the script saw the stop and ended
  host = Stopper{};
  run(kWhiten);
  EXPECT_NE(layerCopy(), before);
  EXPECT_EQ(host.reports.front(), 0.0);
  EXPECT_EQ(host.reports.back(), 1.0);
  // Once the script has flushed to the layer, a stop no longer holds it back.
  host = Stopper{2, {}};
  run("set_rgb(0, 0, 0, 0, 0) flush() progress(0.5) set_rgb(1, 0, 0, 0, 0)");
  EXPECT_EQ(px(1, 1, 0)[0], 0);
  MUR_SetProgressCallback(nullptr, nullptr);
}

}  // namespace
}  // namespace mur::test
