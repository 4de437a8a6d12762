// Scanning into the staging image. There is no source dialog: selecting a
// source takes the device the host named (MUR_TwainSetSourceName) or the
// first one SANE lists, and the host sets device options by name
// (MUR_TwainSetOption) in place of the device's own dialog.
#pragma once

#include <cstdint>

namespace mur {

// 1 when a scanner can be used: SANE starts and lists a device.
int32_t scannerAvailable();
// 1 when the named (or first) device exists; it becomes the source.
int32_t selectScanSource();
// One picture from the selected source (or, with none selected, the named
// or first device) into a new staging image; 1 on success.
int32_t acquireToStaging();

// The device the next selection takes; null or "" names none: the first
// one is taken. Forgets the source selected before.
void setScanSourceName(const char *device);
// Remembers the option for every later scan, applied in the order the
// names were first set (a later value replaces an earlier one in place); a
// null value forgets it, a null name forgets them all.
void setScanOption(const char *name, const char *value);

}  // namespace mur
