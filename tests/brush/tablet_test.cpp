// Tablet input through a scripted driver, and the neutral answers without one.
#include <deque>

#include "support/engine_fixture.h"

namespace mur::test {
namespace {

// A pen whose packets the test queues; the origin of its window is (100, 50).
struct ScriptedPen {
  // With this axis a packet pressure of 512 is expected to read as 50 (512 * 100 / 1023) and 1023
  // as 100.
  int32_t minimum = 0, maximum = 1023;
  bool opens = true;
  int32_t queueSize = 0, closes = 0;
  std::deque<MUR_TabletPacket> queue;

  MUR_TabletDriver driver() {
    MUR_TabletDriver d{};
    // The callbacks are captureless lambdas and reach the pen through this pointer, so the pen has
    // to stay in place for as long as the driver is installed.
    d.user = this;
    d.pressureAxis = [](void *u, int32_t *lo, int32_t *hi) {
      auto *p = static_cast<ScriptedPen *>(u);
      *lo = p->minimum, *hi = p->maximum;
      return int32_t(1);
    };
    d.open = [](void *u, void *, int32_t queue) {
      auto *p = static_cast<ScriptedPen *>(u);
      p->queueSize = queue;
      return int32_t(p->opens);
    };
    d.packets = [](void *u, MUR_TabletPacket *out, int32_t max) {
      auto *p = static_cast<ScriptedPen *>(u);
      int32_t n = 0;
      // Each packet is popped even when out is null, so a null buffer counts and discards up to
      // max packets.
      for (; n < max && !p->queue.empty(); ++n, p->queue.pop_front())
        if (out) out[n] = p->queue.front();
      return n;
    };
    d.close = [](void *u) { ++static_cast<ScriptedPen *>(u)->closes; };
    d.origin = [](void *, void *, int32_t *x, int32_t *y) {
      *x = 100, *y = 50;
      return int32_t(1);
    };
    return d;
  }
};

class Tablet : public FreshEngine {
 protected:
  ScriptedPen pen;
  void install() {
    const MUR_TabletDriver d = pen.driver();
    MUR_SetTabletDriver(&d);
  }
  void TearDown() override {
    // Detach first: the driver points at pen, a member that is destroyed with this fixture.
    MUR_SetTabletDriver(nullptr);
    FreshEngine::TearDown();
  }
};

TEST_F(Tablet, WithoutATabletEveryQueryIsNeutral) {
  EXPECT_EQ(MUR_InitTablet(nullptr), 0);
  // The neutral pressure is 100 until a reset, which drops it to 10, so these lines depend on
  // their order.
  EXPECT_EQ(MUR_ReadTabletPressure(0), 100);
  EXPECT_EQ(MUR_ResetTabletPressure(), 0);
  EXPECT_EQ(MUR_ReadTabletPressure(0), 10);
  EXPECT_EQ(MUR_ReadTabletPressure(0), 10);  // no context: it does not climb
  for (auto query : {MUR_ReadRawTabletPressure, MUR_ReadTabletX, MUR_ReadTabletY, MUR_PacketStatus,
                     MUR_IsPacketInvert})
    EXPECT_EQ(query(0), 0);
  EXPECT_EQ(MUR_ReadTabletPackets(), 0);
}

TEST_F(Tablet, PacketsGivePositionPressureAndStatus) {
  install();
  ASSERT_EQ(MUR_InitTablet(&pen), 1);
  EXPECT_EQ(pen.queueSize, 256);
  MUR_SetTabletOrigin();
  // The fields are status, x, y and pressure. The first packet gives x 130 - 100 = 30 and y 90 -
  // 50 = 40; a pressure of 0 reads as 1 when scaled but 0 when raw.
  pen.queue = {{0, 130, 90, 1023}, {0x10, 100, 50, 512}, {0, 0, 0, 0}, {0, 0, 0, 5000}};
  ASSERT_EQ(MUR_ReadTabletPackets(), 4);
  struct Case {
    int32_t index, x, y, pressure, raw, status, invert;
  };
  for (const Case c : {Case{0, 30, 40, 100, 100, 0, 0}, Case{1, 0, 0, 50, 50, 0x10, 1}, Case{2, -100, -50, 1, 0, 0, 0},
                       Case{3, -100, -50, 100, 100, 0, 0}}) {  // past the axis maximum: 100
    EXPECT_EQ(MUR_ReadTabletX(c.index), c.x) << c.index;
    EXPECT_EQ(MUR_ReadTabletY(c.index), c.y) << c.index;
    EXPECT_EQ(MUR_ReadTabletPressure(c.index), c.pressure) << c.index;
    EXPECT_EQ(MUR_ReadRawTabletPressure(c.index), c.raw) << c.index;
    EXPECT_EQ(MUR_PacketStatus(c.index), c.status) << c.index;
    EXPECT_EQ(MUR_IsPacketInvert(c.index), c.invert) << c.index;
  }
  // Index 4 is the first past the four packets read, and 256 the first past the requested queue.
  for (int32_t outside : {4, 256, -1, INT32_MIN}) {  // outside the batch: the neutral answers
    EXPECT_EQ(MUR_ReadTabletX(outside), 0);
    EXPECT_EQ(MUR_ReadRawTabletPressure(outside), 0);
    EXPECT_EQ(MUR_IsPacketInvert(outside), 0);
  }
}

TEST_F(Tablet, PressureClimbsBackWhenThePenStops) {
  install();
  ASSERT_EQ(MUR_InitTablet(&pen), 1);
  pen.queue.assign(7, MUR_TabletPacket{});
  EXPECT_EQ(MUR_ResetTabletPressure(), 7);  // the queue is discarded
  EXPECT_EQ(MUR_ReadTabletPackets(), 0);
  // After a reset each read adds 25 up to a ceiling of 100: 10, 35, 60, 85, then 110 is cut to
  // 100.
  for (int32_t expected : {10, 35, 60, 85, 100, 100}) EXPECT_EQ(MUR_ReadTabletPressure(0), expected);
}

TEST_F(Tablet, OnlyAnOpenContextIsSuccess) {
  pen.maximum = 0;  // a flat pressure axis is no tablet
  install();
  EXPECT_EQ(MUR_InitTablet(&pen), 0);
  pen.maximum = 1023, pen.opens = false;  // the driver refuses the context
  EXPECT_EQ(MUR_InitTablet(&pen), 0);
  // Packets waiting in the pen must not be delivered after a refused open.
  pen.queue.assign(3, MUR_TabletPacket{});
  EXPECT_EQ(MUR_ReadTabletPackets(), 0);
  pen.opens = true;
  ASSERT_EQ(MUR_InitTablet(&pen), 1);
  MUR_CloseTablet();
  // One close in total also shows that the two failed set-ups did not call close.
  EXPECT_EQ(pen.closes, 1);
  EXPECT_EQ(MUR_ReadTabletPackets(), 0);
}

}  // namespace
}  // namespace mur::test
