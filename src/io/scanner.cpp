#include "io/scanner.h"

#include <algorithm>
#include <string>
#include <vector>

#include "io/staging_image.h"
#include "outside/codecs/dib.h"
#include "platform/sane_scanner.h"

namespace mur {
namespace {

// What the host chose: the TWAIN library's own state, not the document's.
struct ScanChoices {
  std::string named;     // the device the host named, "" for the first
  std::string selected;  // the source selection made, "" for none yet
  std::vector<platform::ScanSetting> settings;
};

ScanChoices &choices() {
  static ScanChoices c;
  return c;
}

}  // namespace

int32_t scannerAvailable() { return platform::scannerAvailable() ? 1 : 0; }

int32_t selectScanSource() {
  std::string found;
  if (!platform::findScanner(choices().named, found)) return 0;
  choices().selected = found;
  return 1;
}

int32_t acquireToStaging() {
  std::string device = choices().selected;
  if (device.empty() && !platform::findScanner(choices().named, device)) return 0;
  Buffer<uint8_t> dib;
  if (!platform::scanToDIB(device, choices().settings, dib)) return 0;
  // The scanner's bytes are outside input like any file's: the checked decoder.
  codec::Picture picture;
  if (!codec::decodeDIB(dib.data(), dib.size(), picture)) return 0;
  return replaceStagingImage(picture.width, picture.height, picture.rgba.data()) ? 1 : 0;
}

void setScanSourceName(const char *device) {
  choices().named = device ? device : "";
  choices().selected.clear();  // the next selection (or scan) looks the name up
}

void setScanOption(const char *name, const char *value) {
  auto &settings = choices().settings;
  if (!name) return settings.clear();
  auto at = std::find_if(settings.begin(), settings.end(), [&](const platform::ScanSetting &s) { return s.name == name; });
  if (!value) {
    if (at != settings.end()) settings.erase(at);
  } else if (at != settings.end()) {
    at->value = value;  // keeps its place: options are applied in the order first set
  } else {
    settings.push_back({name, value});
  }
}

}  // namespace mur
