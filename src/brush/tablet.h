// Tablet input: the host opens a context for its window, reads the queued
// pen packets in batches and asks for each one's position, pressure (1-100)
// and status. Without a driver every query answers with its neutral value.
#pragma once

#include <cstdint>

#include "core/tablet_state.h"

namespace mur {

// Installs the driver (the engine copies the table); null calls, or a null
// table, mean no tablet. An open context of the previous driver is closed.
void setTabletDriver(const TabletDriver *driver);

int32_t initTablet(void *window);
void closeTablet();
void setTabletOrigin();
int32_t readTabletPackets();
int32_t resetTabletPressure();
int32_t readTabletPressure(int32_t index);
int32_t readRawTabletPressure(int32_t index);
int32_t readTabletX(int32_t index);
int32_t readTabletY(int32_t index);
int32_t packetStatus(int32_t index);
int32_t isPacketInvert(int32_t index);

}  // namespace mur
