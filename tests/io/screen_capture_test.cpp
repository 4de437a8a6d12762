// Screen capture from an X server: an Xvfb of 24 and of 16 bits with a known
// picture put on its root window, no server, and a grab the server refuses.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "clipboard_support.h"
#include "io/staging_image.h"
#include "platform/screen_capture_x11.h"
#include "support/xvfb.h"

// Last: Xlib's macros (None, Bool, Status) would meet names in the test headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#undef None
#undef Bool
#undef Status

namespace mur::test {
namespace {

// The colour the test puts at (x, y); in16 keeps to full and empty channels,
// which 5 and 6 bits hold exactly.
Pixels colourAt(int32_t x, int32_t y, bool in16) {
  if (in16) {
    const int k = (x / 7 + y / 5) % 8;
    return {uint8_t(k & 1 ? 255 : 0), uint8_t(k & 2 ? 255 : 0), uint8_t(k & 4 ? 255 : 0), 255};
  }
  return {uint8_t(x * 3), uint8_t(y * 5 + 1), uint8_t(x + 2 * y), 255};
}

// Puts the picture on the root window through the server's own visual.
bool drawPicture(const std::string &name, int32_t w, int32_t h) {
  Display *d = XOpenDisplay(name.c_str());
  if (!d) return false;
  const int screen = DefaultScreen(d);
  Visual *visual = DefaultVisual(d, screen);
  const int depth = DefaultDepth(d, screen);
  XImage *image = XCreateImage(d, visual, unsigned(depth), ZPixmap, 0, nullptr, unsigned(w), unsigned(h), 32, 0);
  image->data = static_cast<char *>(std::malloc(size_t(image->bytes_per_line) * size_t(h)));
  auto scale = [](uint8_t v, unsigned long mask) {
    const int shift = __builtin_ctzl(mask);
    const unsigned long max = mask >> shift;
    return ((v * max + 127) / 255) << shift;
  };
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const Pixels c = colourAt(x, y, depth == 16);
      XPutPixel(image, x, y, scale(c[0], visual->red_mask) | scale(c[1], visual->green_mask) | scale(c[2], visual->blue_mask));
    }
  XPutImage(d, RootWindow(d, screen), DefaultGC(d, screen), image, 0, 0, 0, 0, unsigned(w), unsigned(h));
  XSync(d, False);
  XDestroyImage(image);
  XCloseDisplay(d);
  return true;
}

class ScreenCapture : public ClipboardDocument {
 protected:
  void TearDown() override {
    platform::screen_seam::setCaptureSize(0, 0);
    ClipboardDocument::TearDown();
  }
  // A server of that depth with the picture on it, and DISPLAY naming it.
  void grabbedFrom(int32_t w, int32_t h, int depth) {
    ASSERT_TRUE(std::filesystem::exists(kXvfb)) << "Xvfb is missing: run scripts/bootstrap";
    Xvfb server(w, h, depth);
    ASSERT_FALSE(server.display().empty());
    ASSERT_TRUE(drawPicture(server.display(), w, h));
    DisplayVariable display(server.display().c_str());
    ASSERT_EQ(MUR_ScreenCapture(), 1);
    ASSERT_EQ(MUR_GetNewRGBAWidth(), w);
    ASSERT_EQ(MUR_GetNewRGBAHeight(), h);
    Pixels grabbed(size_t(w) * h * 4);
    MUR_GetNewRGBA32(grabbed.data());
    size_t wrong = 0;
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x)
        wrong += !std::equal(grabbed.begin() + (size_t(y) * w + x) * 4, grabbed.begin() + (size_t(y) * w + x) * 4 + 4,
                             colourAt(x, y, depth == 16).begin());
    EXPECT_EQ(wrong, 0u);

    // Into the current layer at (0, 0): the document's part of the screen.
    makeCurrent(2);
    ASSERT_EQ(MUR_ScreenCaptureInto(), 1);
    EXPECT_FALSE(hasStagingImage());
    for (const auto &[x, y] : {std::pair{0, 0}, std::pair{W - 1, H - 1}, std::pair{17, 23}}) {
      const Pixels c = colourAt(x, y, depth == 16);
      EXPECT_EQ(pxv(2, x, y), (std::vector<uint16_t>{uint16_t(c[0] << 8), uint16_t(c[1] << 8), uint16_t(c[2] << 8),
                                                     uint16_t(255 << 8)}));
    }
  }
};

TEST_F(ScreenCapture, A24BitScreenIsGrabbedExactly) { grabbedFrom(320, 200, 24); }

TEST_F(ScreenCapture, A16BitScreenIsGrabbedExactly) { grabbedFrom(160, 120, 16); }

TEST_F(ScreenCapture, WithoutADisplayNothingIsGrabbed) {
  putOnClipboard(patterned(3, 2), 3, 2);
  ASSERT_EQ(MUR_FromClipboard(), 1);
  for (const char *name : {static_cast<const char *>(nullptr), "", ":65000"}) {
    SCOPED_TRACE(name ? name : "unset");
    DisplayVariable display(name);
    EXPECT_EQ(MUR_ScreenCapture(), 0);
    EXPECT_EQ(MUR_GetNewRGBAWidth(), 3);
    EXPECT_TRUE(hasStagingImage());
  }
}

int g_hostErrors = 0;
int hostHandler(Display *, XErrorEvent *) { return ++g_hostErrors, 0; }

// Asking for more than the root window holds makes the server answer with
// an error: the grab fails, the host's handler neither sees it nor goes.
TEST_F(ScreenCapture, ARefusedGrabFailsWithoutReachingTheHost) {
  ASSERT_TRUE(std::filesystem::exists(kXvfb)) << "Xvfb is missing: run scripts/bootstrap";
  Xvfb server(100, 80, 24);
  ASSERT_FALSE(server.display().empty());
  DisplayVariable display(server.display().c_str());
  const XErrorHandler before = XSetErrorHandler(hostHandler);
  platform::screen_seam::setCaptureSize(200, 80);
  EXPECT_EQ(MUR_ScreenCapture(), 0);
  EXPECT_FALSE(hasStagingImage());
  EXPECT_EQ(g_hostErrors, 0);
  EXPECT_EQ(XSetErrorHandler(before), &hostHandler);
  platform::screen_seam::setCaptureSize(0, 0);
  EXPECT_EQ(MUR_ScreenCapture(), 1);
  EXPECT_EQ(MUR_GetNewRGBAWidth(), 100);
}

}  // namespace
}  // namespace mur::test
