/*
 * Builds a PDF with a page for each image file. Calls gather paths and layout settings in one
 * shared state, and makePDF then decodes the images in the order they were added and writes the
 * pages. Settings last from one document to the next until reset puts the defaults back.
 */
#include "io/pdf.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "outside/codecs/image_codec.h"
#include "platform/pdf_pages.h"
#include "platform/safe_file.h"

namespace mur::pdf {
namespace {

constexpr int32_t kDefaultDpi = 72;

// The maker's own state, as the library keeps it between calls.
struct Maker {
  // Only paths are kept, so each file must still be readable when makePDF runs.
  std::vector<std::string> images;
  platform::PageLayout layout{kDefaultDpi, 0, 0, 0, 0, {255, 255, 255}};
  bool forgetImages = false;
};

Maker &maker() {
  static Maker m;
  return m;
}

void say(char *message, int32_t size, const char *text) {
  if (message && size > 0) std::snprintf(message, size_t(size), "%s", text);
}

bool readPicture(const std::string &path, codec::Picture &picture) {
  Buffer<uint8_t> data;
  return codec::readWholeFile(path.c_str(), data) &&
         codec::decode(codec::detectFileType(data.data(), data.size()), data.data(), data.size(), picture);
}

uint8_t component(int32_t v) { return uint8_t(std::clamp(v, 0, 255)); }

}  // namespace

// Drops the image list, the layout and the forget flag together.
int32_t reset() {
  maker() = Maker{};
  return 1;
}

int32_t addImage(const char *path) {
  if (!path) return 0;
  Buffer<uint8_t> data;
  codec::PictureInfo info;
  if (!codec::readWholeFile(path, data) ||
      !codec::readInfo(codec::detectFileType(data.data(), data.size()), data.data(), data.size(), info))
    return 0;
  maker().images.emplace_back(path);
  return 1;
}

void silentRunning() {}

void slideShow(int32_t, int32_t, int32_t) {}

void setDPI(int32_t dpi) {
  // A dpi of 0 or less keeps the earlier value.
  if (dpi > 0) maker().layout.dpi = dpi;
}

// Only sets a flag; makePDF later empties the list of paths, and the image files themselves stay
// on disk.
void deleteImagesOnConvert() { maker().forgetImages = true; }

void setBorder(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  auto &l = maker().layout;
  l.left = std::max(left, 0), l.top = std::max(top, 0), l.right = std::max(right, 0), l.bottom = std::max(bottom, 0);
}

void setBorderColour(int32_t red, int32_t green, int32_t blue) {
  auto &b = maker().layout.border;
  b[0] = component(red), b[1] = component(green), b[2] = component(blue);
}

int32_t makePDF(const char *path, int32_t, char *message, int32_t size) {
  Maker &m = maker();
  // Emptied first, so the check at the end can tell whether a specific reason was already given.
  say(message, size, "");
  if (!path || !*path) return say(message, size, "no file name"), 0;
  if (m.images.empty()) return say(message, size, "no images"), 0;
  platform::ReplacingFile out(path);
  if (!out.file()) return say(message, size, "cannot create the file"), 0;
  bool ok = true;
  {
    platform::PdfPages pages(out.file());
    for (const std::string &image : m.images) {
      codec::Picture picture;
      if (!readPicture(image, picture)) {
        say(message, size, "an image cannot be read");
        ok = false;
        break;
      }
      if (!pages.addPage(picture.rgba.data(), picture.width, picture.height, m.layout)) {
        ok = false;
        break;
      }
    }
    // finish stands first so that it runs even after a page has failed.
    ok = pages.finish() && ok;
  }
  ok = ok && out.commit();
  if (!ok && message && size > 0 && !message[0]) say(message, size, "the document could not be written");
  // The list is emptied after a failed conversion too, but not when one of the early returns above
  // was taken.
  if (m.forgetImages) m.images.clear();
  return ok ? 1 : 0;
}

}  // namespace mur::pdf
