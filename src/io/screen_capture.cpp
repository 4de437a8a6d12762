/*
 * Takes the screen as a DIB, decodes it, makes it opaque and moves the pixels into the staging
 * image, which no failing step before that has touched.
 */
#include "io/screen_capture.h"

#include "core/pixel_formats.h"
#include "io/staging_image.h"
#include "outside/codecs/dib.h"
#include "platform/screen_capture_x11.h"

namespace mur {

bool captureScreenToStaging() {
  Buffer<uint8_t> dib;
  if (!platform::captureScreenDib(dib)) return false;
  codec::Picture picture;
  if (!codec::decodeDIB(dib.data(), dib.size(), picture)) return false;
  dib.release();
  fillAlphaRGBA32(picture.rgba.data(), picture.width, picture.height, 255);
  adoptStagingImage(std::move(picture.rgba), picture.width, picture.height);
  return true;
}

}  // namespace mur
