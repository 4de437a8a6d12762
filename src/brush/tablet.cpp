#include "brush/tablet.h"

#include <cmath>

#include "core/engine_state.h"

namespace mur {
namespace {

constexpr uint32_t kInvertedBit = 0x10;  // the pen's eraser end
constexpr int32_t kDiscardLimit = 1000;

TabletState &tablet() { return engine().tablet; }

// The packet of the last batch at index, or null.
const TabletPacket *packetAt(int32_t index) {
  const TabletState &t = tablet();
  if (!t.context || index < 0 || index >= t.packetCount) return nullptr;
  return &t.packets[index];
}

// Pressure on a 0-100 scale from 0 (not from the axis minimum), truncated;
// pressures beyond the axis maximum read as 100.
int32_t scaledPressure(const TabletPacket &p) {
  const float v = float(p.pressure) * tablet().pressureFactor;
  return v >= 100.0f ? 100 : v > 0.0f ? int32_t(v) : 0;
}

// Positions relative to the window origin, wrapping as 32-bit values do.
int32_t relative(int32_t value, int32_t origin) { return int32_t(uint32_t(value) - uint32_t(origin)); }

}  // namespace

void setTabletDriver(const TabletDriver *driver) {
  closeTablet();
  tablet().driver = driver ? *driver : TabletDriver{};
}

int32_t initTablet(void *window) {
  TabletState &t = tablet();
  closeTablet();
  t.window = window;
  int32_t minimum = 0, maximum = 0;
  if (!t.driver.pressureAxis || !t.driver.pressureAxis(t.driver.user, &minimum, &maximum)) return 0;
  // A flat pressure axis is no tablet: it has no scale to read pressures on.
  const uint32_t range = uint32_t(maximum) - uint32_t(minimum);
  if (range == 0) return 0;
  t.pressureMinimum = minimum, t.pressureMaximum = maximum, t.pressureRange = int32_t(range);
  t.pressureFactor = 100.0f / float(range);
  if (!t.driver.open || !t.driver.open(t.driver.user, window, TabletState::kPackets)) return 0;
  t.context = true;
  return 1;
}

void closeTablet() {
  TabletState &t = tablet();
  if (t.context && t.driver.close) t.driver.close(t.driver.user);
  t.context = false;
  t.packetCount = 0;
}

void setTabletOrigin() {
  TabletState &t = tablet();
  int32_t x = 0, y = 0;
  if (t.context && t.driver.origin && t.driver.origin(t.driver.user, t.window, &x, &y)) t.originX = x, t.originY = y;
}

int32_t readTabletPackets() {
  TabletState &t = tablet();
  t.packetCount = 0;
  if (!t.context || !t.driver.packets) return 0;
  const int32_t n = t.driver.packets(t.driver.user, t.packets, TabletState::kPackets);
  t.packetCount = n < 0 ? 0 : n > TabletState::kPackets ? TabletState::kPackets : n;
  return t.packetCount;
}

int32_t resetTabletPressure() {
  TabletState &t = tablet();
  t.lastPressure = 10;
  if (!t.context || !t.driver.packets) return 0;
  const int32_t n = t.driver.packets(t.driver.user, nullptr, kDiscardLimit);
  return n < 0 ? 0 : n > kDiscardLimit ? kDiscardLimit : n;
}

int32_t readTabletPressure(int32_t index) {
  TabletState &t = tablet();
  if (!t.context) return t.lastPressure;
  if (const TabletPacket *p = packetAt(index)) {
    const int32_t v = scaledPressure(*p);
    t.lastPressure = v == 0 ? 1 : v;
    return t.lastPressure;
  }
  // A pen that stops sending lets the pressure climb back to full.
  const int32_t reported = t.lastPressure;
  t.lastPressure = t.lastPressure + 25 > 100 ? 100 : t.lastPressure + 25;
  return reported;
}

int32_t readRawTabletPressure(int32_t index) {
  const TabletPacket *p = packetAt(index);
  return p ? scaledPressure(*p) : 0;
}

int32_t readTabletX(int32_t index) {
  const TabletPacket *p = packetAt(index);
  return p ? relative(p->x, tablet().originX) : 0;
}

int32_t readTabletY(int32_t index) {
  const TabletPacket *p = packetAt(index);
  return p ? relative(p->y, tablet().originY) : 0;
}

int32_t packetStatus(int32_t index) {
  const TabletPacket *p = packetAt(index);
  return p ? int32_t(p->status) : 0;
}

int32_t isPacketInvert(int32_t index) {
  const TabletPacket *p = packetAt(index);
  return p && (p->status & kInvertedBit) ? 1 : 0;
}

}  // namespace mur
