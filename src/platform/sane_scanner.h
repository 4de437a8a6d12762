// Scanners through SANE. Every call starts SANE and exits it again before it
// returns, so no backend stays loaded (nor holds a device) between calls.
#pragma once

#include <string>
#include <vector>

#include "core/alloc.h"

namespace mur::platform {

// True when SANE starts and knows at least one device.
bool scannerAvailable();

// The device named `wanted`, or the first device SANE lists when wanted is
// empty; false when there is no such device.
bool findScanner(const std::string &wanted, std::string &chosen);

// A device option set before scanning: BOOL takes 0, 1, true or false, INT
// and FIXED a number, STRING a text that fits the option.
struct ScanSetting {
  std::string name, value;
};

// Opens the device, applies the settings in order and scans one picture
// into a packed DIB. False when any setting is refused, the scan fails or
// is cancelled, or what the device delivers does not add up to a picture we
// take (line sizes, frame sizes, more lines than promised, too large).
bool scanToDIB(const std::string &device, const std::vector<ScanSetting> &settings, Buffer<uint8_t> &dib);

}  // namespace mur::platform
