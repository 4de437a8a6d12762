/*
 * Grabs the X root window and writes it out as a top-down DIB with colour masks. captureScreenDib
 * connects to the display, fetches the image while an ErrorTrap stands in for the process's error
 * handler, and passes it to toDib once the trap is gone. The display and the image are held by
 * unique_ptr, so they are released on early returns and when an allocation throws.
 */
#include "platform/screen_capture_x11.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace mur::platform {
namespace {

// Zero or less means the screen's own size; each side is decided separately.
int32_t g_seamWidth = 0, g_seamHeight = 0;

// Xlib's default error handler ends the process. While a grab runs, errors
// are only noted; the previous handler comes back afterwards.
class ErrorTrap {
 public:
  explicit ErrorTrap(Display *display) : display_(display) {
    caught() = false;
    previous_ = XSetErrorHandler(&ErrorTrap::note);
  }
  ~ErrorTrap() {
    XSync(display_, False);  // errors still on their way land here, not in the host
    XSetErrorHandler(previous_);
  }
  ErrorTrap(const ErrorTrap &) = delete;
  ErrorTrap &operator=(const ErrorTrap &) = delete;
  bool failed() {
    // X errors arrive asynchronously, so the result counts only after a round trip to the server.
    XSync(display_, False);
    return caught();
  }

 private:
  // Xlib calls the handler as a plain function with no user data, so the flag has to be static;
  // the constructor clears it for each grab.
  static bool &caught() {
    static bool value = false;
    return value;
  }
  static int note(Display *, XErrorEvent *) {
    caught() = true;
    return 0;
  }
  Display *display_;
  XErrorHandler previous_;
};

struct DisplayCloser {
  void operator()(Display *d) const { XCloseDisplay(d); }
};
struct ImageDestroyer {
  void operator()(XImage *i) const { XDestroyImage(i); }
};

void putLe32(uint8_t *d, uint32_t v) {
  for (int i = 0; i < 4; ++i) d[i] = uint8_t(v >> (8 * i));
}

constexpr uint32_t kHeader = 40, kMasks = 12, kBitFields = 3;

bool toDib(XImage &image, Buffer<uint8_t> &dib) {
  // Visuals without colour masks, such as palette ones, have zeros here and cannot be described by
  // the header written below.
  if (!image.red_mask || !image.green_mask || !image.blue_mask) return false;
  // Rows of 16 or 32 bits little-endian are taken as they are; any other
  // layout goes pixel by pixel into 32 bits.
  const bool direct = image.byte_order == LSBFirst && (image.bits_per_pixel == 16 || image.bits_per_pixel == 32);
  const int bits = direct ? image.bits_per_pixel : 32;
  // Rows are padded to 4 bytes: 5 pixels at 16 bits are 80 bits, so stride is 12 while used is 10,
  // and the last 2 bytes are cleared.
  const uint64_t stride = (uint64_t(image.width) * uint64_t(bits) + 31) / 32 * 4;
  const uint64_t total = kHeader + kMasks + stride * uint64_t(image.height);
  if (total > uint64_t(INT32_MAX)) return false;
  dib.allocate(size_t(total));
  uint8_t *d = dib.data();
  std::memset(d, 0, kHeader + kMasks);
  putLe32(d, kHeader);
  putLe32(d + 4, uint32_t(image.width));
  putLe32(d + 8, uint32_t(-image.height));  // top-down
  // Planes and bit count are 16-bit fields; their high bytes are already zero from the memset.
  d[12] = 1;
  d[14] = uint8_t(bits);
  putLe32(d + 16, kBitFields);
  putLe32(d + 20, uint32_t(stride * uint64_t(image.height)));
  putLe32(d + 40, uint32_t(image.red_mask));
  putLe32(d + 44, uint32_t(image.green_mask));
  putLe32(d + 48, uint32_t(image.blue_mask));
  uint8_t *row = d + kHeader + kMasks;
  const size_t used = size_t(image.width) * size_t(bits / 8);
  for (int y = 0; y < image.height; ++y, row += stride) {
    if (direct) {
      // Source and target rows can be padded differently, so each side steps by its own row size
      // and only the pixel bytes are copied.
      std::memcpy(row, image.data + size_t(y) * size_t(image.bytes_per_line), used);
      std::memset(row + used, 0, size_t(stride) - used);
      continue;
    }
    std::memset(row, 0, size_t(stride));
    // XGetPixel undoes the image's byte order and pixel size, so the value matches the masks in
    // the header.
    for (int x = 0; x < image.width; ++x) putLe32(row + 4 * size_t(x), uint32_t(XGetPixel(&image, x, y)));
  }
  return true;
}

}  // namespace

bool captureScreenDib(Buffer<uint8_t> &dib) {
  dib.release();
  const char *name = std::getenv("DISPLAY");
  if (!name || !*name) return false;
  std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(name));
  if (!display) return false;
  const int screen = DefaultScreen(display.get());
  const int width = g_seamWidth > 0 ? g_seamWidth : DisplayWidth(display.get(), screen);
  const int height = g_seamHeight > 0 ? g_seamHeight : DisplayHeight(display.get(), screen);
  if (width <= 0 || height <= 0) return false;
  // Declared outside the block so the image outlives the trap, which must itself end while the
  // display is open because its destructor calls XSync.
  std::unique_ptr<XImage, ImageDestroyer> image;
  {
    ErrorTrap trap(display.get());
    image.reset(XGetImage(display.get(), RootWindow(display.get(), screen), 0, 0, unsigned(width), unsigned(height),
                          AllPlanes, ZPixmap));
    if (trap.failed() || !image) return false;
  }
  return toDib(*image, dib);
}

namespace screen_seam {
void setCaptureSize(int32_t width, int32_t height) noexcept { g_seamWidth = width, g_seamHeight = height; }
}  // namespace screen_seam

}  // namespace mur::platform
