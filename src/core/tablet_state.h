// Pen input from a graphics tablet: the driver the host installed (none by
// default) and what the engine keeps of its last batch of packets.
#pragma once

#include <cstdint>

#include "murlib.h"

namespace mur {

// The packet and the driver table are the interface's own (plain C).
using TabletPacket = MUR_TabletPacket;
using TabletDriver = MUR_TabletDriver;

struct TabletState {
  static constexpr int32_t kPackets = 256;
  TabletDriver driver{};  // all calls null: no tablet
  void *window = nullptr;
  bool context = false;
  int32_t pressureMinimum = 0, pressureMaximum = 0, pressureRange = 0;
  float pressureFactor = 0;
  TabletPacket packets[kPackets] = {};
  int32_t packetCount = 0;
  int32_t lastPressure = 100;
  int32_t originX = 0, originY = 0;
};

}  // namespace mur
