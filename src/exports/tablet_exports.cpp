/*
 * Gives the host a flat set of calls for a graphics tablet, each passing straight to one function
 * and keeping no state here. The host supplies a driver table and a window, has packets read, and
 * then asks for pressure, position and status by index.
 */
#include "brush/tablet.h"
#include "exports/guard.h"

using namespace mur;

MUR_EXPORT void MUR_SetTabletDriver(const MUR_TabletDriver *driver) { setTabletDriver(driver); }

// Results the host reads as a value carry it; the others report 0.
MUR_EXPORT int32_t MUR_InitTablet(void *window) { return initTablet(window); }
// The comma runs closeTablet first and then supplies the 0.
MUR_EXPORT int32_t MUR_CloseTablet(void) { return closeTablet(), 0; }
MUR_EXPORT int32_t MUR_SetTabletOrigin(void) { return setTabletOrigin(), 0; }
MUR_EXPORT int32_t MUR_ReadTabletPackets(void) { return readTabletPackets(); }
MUR_EXPORT int32_t MUR_ResetTabletPressure(void) { return resetTabletPressure(); }
MUR_EXPORT int32_t MUR_ReadTabletPressure(int32_t index) { return readTabletPressure(index); }
MUR_EXPORT int32_t MUR_ReadRawTabletPressure(int32_t index) { return readRawTabletPressure(index); }
MUR_EXPORT int32_t MUR_ReadTabletX(int32_t index) { return readTabletX(index); }
MUR_EXPORT int32_t MUR_ReadTabletY(int32_t index) { return readTabletY(index); }
MUR_EXPORT int32_t MUR_PacketStatus(int32_t index) { return packetStatus(index); }
MUR_EXPORT int32_t MUR_IsPacketInvert(int32_t index) { return isPacketInvert(index); }
