// The image-script library: loading and rendering script files (header
// checks, capacity, BGRA order, determinism, the example scripts, hostile
// scripts), the order of its calls, and effect 51's rotation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/alloc.h"
#include "core/parallel.h"
#include "outside/image_script.h"
#include "outside/imaging_ops.h"
#include "outside/script_effects.h"
#include "support/codec_files.h"

namespace mur::test {
namespace {

// MURLIB_EXAMPLES is a macro that has to be defined when this is compiled. The closing slash lets
// the tests append a bare file name.
const std::string kExamples = std::string(MURLIB_EXAMPLES) + "/scripts/";

std::string script(const std::string &body) { return "#murlib-image-script 1\n" + body; }

void writeText(const std::string &path, const std::string &text) { writeBytes(path, Bytes(text.begin(), text.end())); }

// Loading and rendering are recorded apart, so a test can tell which of the two failed. After a
// failed load the size stays 0 and bgra stays empty.
struct Rendered {
  bool loaded = false, rendered = false;
  int32_t width = 0, height = 0;
  Bytes bgra;
};

// The callers' sequence, into a buffer of exactly the header's size.
Rendered render(const std::string &path) {
  Rendered r;
  // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a function
  // that returns one.
  EXPECT_TRUE(isl::initialize());
  r.loaded = isl::loadScriptFromFile(path.c_str());
  int32_t header[isl::kHeaderValues] = {};
  // The order inside the condition matters: the header can be read only after initBuffers, and the
  // && chain stops at the first call that fails.
  if (r.loaded && isl::initBuffers() && isl::readScriptHeaderFromFile(path.c_str(), header)) {
    // Width and height sit in slots 4 and 5 of the header.
    r.width = header[4], r.height = header[5];
    r.bgra.assign(size_t(r.width) * r.height * 4, 0xEE);
    r.rendered = isl::executeScript(r.bgra.data(), r.bgra.size());
  }
  // Runs after a failure too, so the next render starts from a closed library. The tests read
  // lastScriptError after this call, so the message has to outlive finish().
  isl::finish();
  return r;
}

class ImageScript : public ::testing::Test {
 protected:
  // An ASSERT that fails leaves the test body early and skips its own finish(). This call closes
  // the library anyway, and after a render it is a second finish() in a row, which must do no
  // harm.
  void TearDown() override { isl::finish(); }
  // Using a name again replaces the earlier file, which the tests with tables of cases rely on.
  std::string file(const std::string &name, const std::string &text) {
    const std::string path = dir.file(name);
    writeText(path, text);
    return path;
  }
  ScratchDir dir;
};

TEST_F(ImageScript, PixelScriptsRenderInBlueGreenRedAlpha) {
  const std::string path = file("px.mis", script("width, height = 3, 2\n"
                                                 "function pixel(x, y) return 10 + x, 20 + y, 30, 40 end\n"));
  const Rendered r = render(path);
  ASSERT_TRUE(r.rendered) << isl::lastScriptError();
  ASSERT_EQ(r.width, 3);
  ASSERT_EQ(r.height, 2);
  // The script returns red, green, blue, alpha while the buffer holds blue first. Pixel (2, 1)
  // returns 12, 21, 30, 40 and is stored as 30, 21, 12, 40. Coordinates count from 0 and rows run
  // from the top.
  const Bytes expected = {30, 20, 10, 40, 30, 20, 11, 40, 30, 20, 12, 40,
                          30, 21, 10, 40, 30, 21, 11, 40, 30, 21, 12, 40};
  EXPECT_EQ(r.bgra, expected);
}

TEST_F(ImageScript, ValuesAreTruncatedAndLimited) {
  const std::string path = file("v.mis", script("width, height = 1, 1\n"
                                                "function pixel() return 12.9, -4, 300 end\n"));
  const Rendered r = render(path);
  ASSERT_TRUE(r.rendered) << isl::lastScriptError();
  // 12.9 is cut to 12 and not rounded to 13, -4 is raised to 0 and 300 lowered to 255. Blue comes
  // first, so the 255 leads.
  EXPECT_EQ(r.bgra, (Bytes{255, 0, 12, 255}));  // alpha 255 when left out
}

TEST_F(ImageScript, TheDrawTablePaintsOnTransparentBlack) {
  const std::string path = file("d.mis", script("width, height = 6, 5\n"
                                                "function paint()\n"
                                                "  draw.rect(-2, 1, 4, 2, 1, 2, 3)\n"
                                                "  draw.point(5, 4, 7, 8, 9, 10)\n"
                                                "  draw.disc(4, 1, 1, 50, 60, 70, 80)\n"
                                                "  draw.point(99, 99, 1, 1, 1)\n"
                                                "end\n"));
  // The rectangle starts at x = -2 and is 4 wide, so only columns 0 and 1 land on the image, in
  // rows 1 and 2. The point at (99, 99) is off the image and must be dropped without failing the
  // render.
  const Rendered r = render(path);
  ASSERT_TRUE(r.rendered) << isl::lastScriptError();
  auto at = [&](int x, int y) { return Bytes(r.bgra.begin() + (y * 6 + x) * 4, r.bgra.begin() + (y * 6 + x) * 4 + 4); };
  EXPECT_EQ(at(0, 0), (Bytes{0, 0, 0, 0}));
  EXPECT_EQ(at(0, 1), (Bytes{3, 2, 1, 255}));
  EXPECT_EQ(at(1, 2), (Bytes{3, 2, 1, 255}));
  EXPECT_EQ(at(2, 1), (Bytes{0, 0, 0, 0}));
  EXPECT_EQ(at(5, 4), (Bytes{9, 8, 7, 10}));
  // The disc of radius 1 about (4, 1) holds the four pixels whose centres are
  // within 1: (3, 0), (4, 0), (3, 1), (4, 1).
  for (int y = 0; y < 5; ++y)
    for (int x = 2; x < 6; ++x) {
      // The centre of pixel (3, 0) is (3.5, 0.5), about 0.71 from (4, 1) and so inside. The centre
      // of (5, 0) is about 1.58 away and outside. Starting at column 2 keeps the rectangle's
      // pixels out of this scan.
      const bool inside = (x == 3 || x == 4) && (y == 0 || y == 1);
      if (inside) {
        // The disc gives an alpha of its own, 80, which is stored as it stands and not blended
        // with the empty background.
        EXPECT_EQ(at(x, y), (Bytes{70, 60, 50, 80})) << x << "," << y;
      } else if (!(x == 5 && y == 4)) {
        EXPECT_EQ(at(x, y)[3], 0) << x << "," << y;
      }
    }
}

TEST_F(ImageScript, TheExampleScriptsRenderTheSameBytesEveryTime) {
  for (const char *name : {"soft-disc.mis", "grain.mis", "pattern-tile.mis"}) {
    SCOPED_TRACE(name);
    const Rendered first = render(kExamples + name);
    ASSERT_TRUE(first.rendered) << isl::lastScriptError();
    EXPECT_GT(first.width, 0);
    // The second render goes through initialize, load and finish again, so nothing left over from
    // the first may change the bytes.
    const Rendered second = render(kExamples + name);
    EXPECT_EQ(second.bgra, first.bgra);
  }
  const Rendered disc = render(kExamples + "soft-disc.mis");
  // The index is row 32, column 32 of an image 64 pixels wide. It reads the first of the pixel's
  // four bytes, which is blue.
  EXPECT_EQ(disc.bgra[(32 * 64 + 32) * 4], 255);  // white centre
  EXPECT_EQ(disc.bgra[0], 0);                      // black corner
}

TEST_F(ImageScript, HeaderSizesOutsideTheRangeAreRefused) {
  // Whole numbers from 1 to 10000 are accepted for each side. The quoted '10' is refused although
  // Lua would turn such a string into a number in arithmetic, and 0/0 gives a NaN, which no range
  // comparison accepts.
  const struct {
    const char *name, *size;
    bool usable;
  } cases[] = {
      {"zero", "width, height = 0, 5", false},       {"negative", "width, height = -3, 5", false},
      {"too wide", "width, height = 10001, 1", false}, {"too high", "width, height = 1, 10001", false},
      {"fraction", "width, height = 12.5, 4", false},  {"text", "width, height = '10', 4", false},
      {"missing", "height = 4", false},                {"not a number", "width, height = 0/0, 4", false},
      {"smallest", "width, height = 1, 1", true},      {"widest", "width, height = 10000, 1", true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = file("h.mis", script(std::string(c.size) + "\nfunction pixel() return 1, 2, 3 end\n"));
    const Rendered r = render(path);
    // A bad size already fails the load, so a caller does not get as far as sizing a buffer from
    // it.
    EXPECT_EQ(r.loaded, c.usable) << isl::lastScriptError();
    EXPECT_EQ(r.rendered, c.usable);
  }
}

TEST_F(ImageScript, FilesThatAreNotScriptsAreNotLoaded) {
  // The marker must be the whole first line, so a trailing x or another number spoils it. A script
  // must also define one of pixel and paint, but not both.
  const struct {
    const char *name;
    std::string text;
  } cases[] = {
      {"no marker", "width, height = 2, 2\nfunction pixel() return 1, 2, 3 end\n"},
      {"other version", "#murlib-image-script 2\nwidth, height = 2, 2\nfunction pixel() return 1, 2, 3 end\n"},
      {"marker with more", "#murlib-image-script 1x\nwidth, height = 2, 2\nfunction pixel() return 1, 2, 3 end\n"},
      {"empty", ""},
      {"neither pixel nor paint", script("width, height = 2, 2\n")},
      {"both pixel and paint", script("width, height = 2, 2\nfunction pixel() end\nfunction paint() end\n")},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(render(file("n.mis", c.text)).loaded);
  }
  EXPECT_FALSE(render(dir.file("missing.mis")).loaded);
  // A marker line that ends in CR LF still counts, so scripts saved with Windows line ends load.
  const Rendered crlf = render(file("crlf.mis", "#murlib-image-script 1\r\nwidth, height = 1, 1\r\n"
                                                "function pixel() return 1, 2, 3 end\r\n"));
  EXPECT_TRUE(crlf.rendered) << isl::lastScriptError();
}

// Everything a shared script can try ends in a failed load or render, with
// the caller's buffer zero and nothing written past it.
TEST_F(ImageScript, HostileScriptsFailCleanly) {
  const struct {
    const char *name, *body, *error;
  } cases[] = {
      {"endless loop at load", "width, height = 2, 2\nwhile true do end\n", "instruction budget exhausted"},
      {"endless loop in pixel", "width, height = 2, 2\nfunction pixel() while true do end end\n",
       "instruction budget exhausted"},
      {"pattern bomb", "width, height = 2, 2\nfunction pixel()\n"
                       "  string.find(string.rep('a', 30000), string.rep('a*', 20) .. 'b') end\n",
       "instruction budget exhausted"},
      {"deep a? pattern", "width, height = 2, 2\nfunction pixel()\n"
                          "  string.match(string.rep('a', 9000), string.rep('a?', 9000) .. string.rep('a', 9000)) end\n",
       "pattern too complex"},
      {"huge unpack", "width, height = 2, 2\nfunction pixel() return unpack({}, 1, 1e9) end\n", "too many results"},
      {"huge allocation", "width, height = 2, 2\nfunction paint() local s = string.rep('x', 2^31) end\n",
       "string.rep result too large"},
      {"doubling", "width, height = 2, 2\nfunction paint() local s = 'x' while true do s = s .. s end end\n",
       "not enough memory"},
      {"deep recursion", "width, height = 2, 2\nlocal function f() return 1 + f() end\n"
                         "function pixel() return f() end\n",
       ""},
      {"syntax error", "width, height = 2, 2\nfunction pixel( return end\n", ":3:"},
      {"os.execute", "width, height = 2, 2\nfunction pixel() os.execute('true') end\n", "global 'os'"},
      {"io.open", "width, height = 2, 2\nfunction pixel() io.open('/etc/passwd') end\n", "global 'io'"},
      {"wrong results", "width, height = 2, 2\nfunction pixel() return 'red' end\n", "must return numbers"},
      {"draw outside paint", "width, height = 2, 2\ndraw.fill(1, 2, 3)\nfunction pixel() return 1, 2, 3 end\n",
       "only inside paint"},
      {"error", "width, height = 2, 2\nfunction pixel(x, y) if y == 1 then error('late') end return 9, 9, 9 end\n",
       "late"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = file("hostile.mis", script(c.body));
    ASSERT_TRUE(isl::initialize());
    // Some cases fail at load, such as the loop outside a function and the syntax error, and
    // others only once pixel or paint runs. Either counts, but only a script that loaded goes on
    // to the buffer checks.
    bool failed = !isl::loadScriptFromFile(path.c_str());
    if (!failed) {
      int32_t header[isl::kHeaderValues] = {};
      ASSERT_TRUE(isl::initBuffers());
      ASSERT_TRUE(isl::readScriptHeaderFromFile(path.c_str(), header));
      // The 2 x 2 picture takes 16 bytes, and the 8 after it stand guard. The call below is told
      // about the 16 only.
      Bytes out(2 * 2 * 4 + 8, 0xEE);
      failed = !isl::executeScript(out.data(), 16);
      // The buffer held 0xEE, so zeros here mean it was cleared. The script that fails at y == 1
      // shows why this matters: a row may already be done by then, and it must not be left for the
      // caller.
      EXPECT_EQ(Bytes(out.begin(), out.begin() + 16), Bytes(16, 0));
      EXPECT_EQ(Bytes(out.begin() + 16, out.end()), Bytes(8, 0xEE));
    }
    EXPECT_TRUE(failed);
    // The message is read before finish() and while this case's script is still the latest one
    // tried.
    EXPECT_NE(std::string(isl::lastScriptError()).find(c.error), std::string::npos) << isl::lastScriptError();
    isl::finish();
  }
}

TEST_F(ImageScript, BytecodeAfterTheMarkerIsRefused) {
  // ESC followed by Lua is how a precompiled Lua chunk begins. The zeros are made with a count
  // because a string literal would end at its first null.
  const std::string bytecode = std::string("\033Lua\x51") + std::string(40, '\0');
  EXPECT_FALSE(render(file("b.mis", script(bytecode))).loaded);
  EXPECT_STREQ(isl::lastScriptError(), "precompiled chunks are refused");
}

// The header is read once, at load: neither the chunk nor the file can make
// the render larger than the buffer the caller sized from it.
TEST_F(ImageScript, TheRenderKeepsTheLoadedSize) {
  const std::string path = file("grow.mis", script("width, height = 4, 3\n"
                                                   "function pixel(x, y) width, height = 5000, 5000 return 1, 2, 3 end\n"));
  ASSERT_TRUE(isl::initialize());
  ASSERT_TRUE(isl::loadScriptFromFile(path.c_str()));
  // The file is replaced after loading, with a size a hundred times as wide and as high. The
  // header call below is given the path but must answer with the size that was loaded.
  writeText(path, script("width, height = 400, 300\nfunction pixel() return 1, 2, 3 end\n"));
  ASSERT_TRUE(isl::initBuffers());
  // Left without values on purpose of the checks below: slots other than 4 and 5 have to be
  // written as 0 by the call itself.
  int32_t header[isl::kHeaderValues];
  ASSERT_TRUE(isl::readScriptHeaderFromFile(path.c_str(), header));
  for (int i = 0; i < isl::kHeaderValues; ++i) {
    if (i != 4 && i != 5) {
      EXPECT_EQ(header[i], 0) << i;
    }
  }
  EXPECT_EQ(header[4], 4);
  EXPECT_EQ(header[5], 3);
  // The first 48 bytes are the 4 x 3 picture, and the 64 behind them would show a write past its
  // end.
  Bytes out(4 * 3 * 4 + 64, 0xEE);
  ASSERT_TRUE(isl::executeScript(out.data(), 4 * 3 * 4));
  EXPECT_EQ(Bytes(out.begin() + 48, out.end()), Bytes(64, 0xEE));
  EXPECT_EQ(out[47], 255);  // the last pixel's alpha
  // Rendering again gives the same bytes; a buffer too small is refused untouched.
  Bytes again(48, 0);
  ASSERT_TRUE(isl::executeScript(again.data(), again.size()));
  EXPECT_EQ(again, Bytes(out.begin(), out.begin() + 48));
  // One byte short of the 48 needed. The refusal has to come before the first write, so the 0xAB
  // bytes all remain.
  Bytes small(47, 0xAB);
  EXPECT_FALSE(isl::executeScript(small.data(), small.size()));
  EXPECT_EQ(small, Bytes(47, 0xAB));
  isl::finish();
}

TEST_F(ImageScript, CallsOutOfOrderFail) {
  const std::string path = file("ok.mis", script("width, height = 2, 2\nfunction pixel() return 1, 2, 3 end\n"));
  int32_t header[isl::kHeaderValues] = {};
  Bytes out(16, 0xEE), image(16, 7);
  // Nothing works before initialize.
  EXPECT_FALSE(isl::loadScriptFromFile(path.c_str()));
  EXPECT_FALSE(isl::initBuffers());
  EXPECT_FALSE(isl::readScriptHeaderFromFile(path.c_str(), header));
  EXPECT_FALSE(isl::executeScript(out.data(), out.size()));
  EXPECT_FALSE(isl::addEffect(51, 1));
  EXPECT_FALSE(isl::setEffectValue(0, 3, 90));
  EXPECT_FALSE(isl::executeScriptOnImage(image.data(), 2, 2));

  ASSERT_TRUE(isl::initialize());
  // From here the steps are tried one at a time, each first without the step it depends on:
  // buffers need a loaded script, while the header and the render need buffers.
  EXPECT_FALSE(isl::initBuffers());  // nothing loaded
  EXPECT_FALSE(isl::setEffectValue(0, 3, 90));  // no effect added
  EXPECT_FALSE(isl::executeScriptOnImage(image.data(), 2, 2));
  ASSERT_TRUE(isl::loadScriptFromFile(path.c_str()));
  EXPECT_FALSE(isl::readScriptHeaderFromFile(path.c_str(), header));  // before initBuffers
  EXPECT_FALSE(isl::executeScript(out.data(), out.size()));
  ASSERT_TRUE(isl::initBuffers());
  // The header is given only for the path that was loaded, so another name is refused even though
  // a script is ready.
  EXPECT_FALSE(isl::readScriptHeaderFromFile(dir.file("other.mis").c_str(), header));
  EXPECT_FALSE(isl::executeScript(nullptr, 16));
  // The refusals above must not have spoiled the state: the same loaded script still renders.
  EXPECT_TRUE(isl::executeScript(out.data(), out.size()));
  // A failed load drops the script that was loaded.
  EXPECT_FALSE(isl::loadScriptFromFile(dir.file("missing.mis").c_str()));
  // A script that could still run after a failed load would let a caller render the old picture
  // under the new name.
  EXPECT_FALSE(isl::initBuffers());
  isl::finish();

  // After finish() the library is back where it began, and the calls fail as they did before
  // initialize.
  EXPECT_FALSE(isl::initBuffers());
  EXPECT_FALSE(isl::executeScript(out.data(), out.size()));
  // The refused calls on the image did not touch it.
  EXPECT_EQ(image, Bytes(16, 7));
}

// A use that never reached finish() does not lock the library.
TEST_F(ImageScript, InitializeStartsAFreshUse) {
  const std::string path = file("ok.mis", script("width, height = 2, 2\nfunction pixel() return 1, 2, 3 end\n"));
  ASSERT_TRUE(isl::initialize());
  ASSERT_TRUE(isl::loadScriptFromFile(path.c_str()));
  ASSERT_TRUE(isl::addEffect(51, 1));
  // The second initialize comes with no finish() before it. It succeeds and drops both the script
  // and the effect, which the two checks below confirm.
  ASSERT_TRUE(isl::initialize());
  EXPECT_FALSE(isl::initBuffers());
  EXPECT_FALSE(isl::setEffectValue(0, 3, 90));
}

// A small asymmetric image: every pixel different, alpha too.
Bytes numbered(int32_t w, int32_t h) {
  Bytes image(size_t(w) * h * 4);
  // Since 7 is odd, i * 7 + 1 runs through 256 different byte values before it repeats. Pixels are
  // therefore distinct in images of up to 64 pixels, and in larger ones the pattern starts again
  // every 64.
  for (size_t i = 0; i < image.size(); ++i) image[i] = uint8_t(i * 7 + 1);
  return image;
}

bool rotateThroughLibrary(Bytes &image, int32_t w, int32_t h, int32_t degrees, int32_t scale = 100) {
  if (!isl::initialize()) return false;
  // Effect index 0 is the first one added, slot 3 takes the angle in degrees and slot 4 the scale
  // in percent. The chain stops at the first refusal.
  const bool ok = isl::addEffect(51, 1) && isl::setEffectValue(0, 3, degrees) && isl::setEffectValue(0, 4, scale) &&
                  isl::executeScriptOnImage(image.data(), w, h);
  // The result is kept in ok so that finish() also runs when a step failed.
  isl::finish();
  return ok;
}

TEST_F(ImageScript, QuarterTurnsMovePixelsExactly) {
  // An odd side puts the centre of rotation on a pixel and an even side puts it between pixels.
  // Both must move pixels without mixing neighbours.
  for (int32_t n : {3, 4}) {
    SCOPED_TRACE(n);
    const Bytes source = numbered(n, n);
    Bytes turned = source, expected(source.size());
    ASSERT_TRUE(rotateThroughLibrary(turned, n, n, 90));
    rotateQuarterRGBA32(source.data(), n, n, expected.data(), false);  // anticlockwise
    EXPECT_EQ(turned, expected);
    Bytes back = turned;
    ASSERT_TRUE(rotateThroughLibrary(back, n, n, -90));
    EXPECT_EQ(back, source);
    Bytes same = source;
    // 450 is one whole turn and 90 degrees, so it has to match the quarter turn.
    ASSERT_TRUE(rotateThroughLibrary(same, n, n, 450));
    EXPECT_EQ(same, expected);
  }
  // 3 x 3 by hand: the top row comes from the right column.
  Bytes small = numbered(3, 3);
  const Bytes original = small;
  ASSERT_TRUE(rotateThroughLibrary(small, 3, 3, 90));
  // Bytes 8 to 11 are the top right pixel, which moves to the top left. The check below follows
  // the top left pixel to the bottom left, so the turn is anticlockwise.
  EXPECT_EQ(Bytes(small.begin(), small.begin() + 4), Bytes(original.begin() + 8, original.begin() + 12));
  EXPECT_EQ(Bytes(small.begin() + 24, small.begin() + 28), Bytes(original.begin(), original.begin() + 4));
}

TEST_F(ImageScript, HalfTurnsAndWholeTurns) {
  const Bytes source = numbered(5, 2);
  Bytes half = source;
  ASSERT_TRUE(rotateThroughLibrary(half, 5, 2, 180));
  // A half turn takes pixel (x, y) from (4 - x, 1 - y): (0, 0) comes from (4, 1). It fits a 5 x 2
  // image because the sides are not swapped.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 5; ++x)
      for (int c = 0; c < 4; ++c)
        ASSERT_EQ(half[(y * 5 + x) * 4 + c], source[((1 - y) * 5 + 4 - x) * 4 + c]);
  // Whole turns in either direction must give back the same bytes, with no smoothing from a
  // resampling pass.
  for (int32_t degrees : {0, 360, -720, 3600}) {
    Bytes same = source;
    ASSERT_TRUE(rotateThroughLibrary(same, 5, 2, degrees));
    EXPECT_EQ(same, source) << degrees;
  }
}

TEST_F(ImageScript, UncoveredCornersAreTransparentBlack) {
  const int32_t n = 9;
  Bytes image(size_t(n) * n * 4, 200);
  ASSERT_TRUE(rotateThroughLibrary(image, n, n, 45));
  EXPECT_EQ(Bytes(image.begin(), image.begin() + 4), Bytes(4, 0));                    // corner
  // Pixel 40 is row 4, column 4 of the 9 x 9 image. With one value throughout, mixing neighbours
  // there still gives 200.
  EXPECT_EQ(Bytes(image.begin() + 40 * 4, image.begin() + 41 * 4), Bytes(4, 200));    // centre
  // A quarter turn of a wide image leaves its sides uncovered.
  Bytes wide(6 * 2 * 4, 255);
  ASSERT_TRUE(rotateThroughLibrary(wide, 6, 2, 90));
  EXPECT_EQ(wide[0 * 4 + 3], 0);
  EXPECT_EQ(wide[2 * 4 + 3], 255);
  EXPECT_EQ(wide[3 * 4 + 3], 255);
  EXPECT_EQ(wide[5 * 4 + 3], 0);
  // Half size leaves a border.
  Bytes shrunk(size_t(n) * n * 4, 200);
  // At 50 percent the 9 x 9 content spans about 4.5 pixels around the centre, so the corner is
  // bare and pixel 40 is still covered.
  ASSERT_TRUE(rotateThroughLibrary(shrunk, n, n, 0, 50));
  EXPECT_EQ(shrunk[3], 0);
  EXPECT_EQ(shrunk[40 * 4 + 3], 200);
}

TEST_F(ImageScript, EffectNumbersSlotsAndValuesAreChecked) {
  ASSERT_TRUE(isl::initialize());
  // 51 + 256 would turn back into 51 if the number were cut to one byte, so it checks that the
  // full value is compared.
  for (int32_t number : {0, 7, 53, 57, -51, 51 + 256}) EXPECT_FALSE(isl::addEffect(number, 1)) << number;
  EXPECT_FALSE(isl::addEffect(51, 0));
  ASSERT_TRUE(isl::addEffect(51, 1));
  EXPECT_FALSE(isl::setEffectValue(1, 3, 10));  // only one effect added
  EXPECT_FALSE(isl::setEffectValue(0, 5, 10));  // a slot effect 51 does not read
  EXPECT_FALSE(isl::setEffectValue(0, 4, -1));  // scale out of range
  EXPECT_TRUE(isl::setEffectValue(0, 4, 0));    // no size: the image stays
  // Scales from 0 to 10000 are the range this test brackets, with -1 and 10001 just outside it.
  EXPECT_FALSE(isl::setEffectValue(0, 4, 10001));
  // The lowest int32_t is a valid angle. It has no positive counterpart in 32 bits, so code that
  // handles angles must not simply negate it.
  EXPECT_TRUE(isl::setEffectValue(0, 3, INT32_MIN));
  EXPECT_FALSE(isl::executeScriptOnImage(nullptr, 2, 2));
  Bytes image(16, 1);
  EXPECT_FALSE(isl::executeScriptOnImage(image.data(), 0, 2));
  isl::finish();
}

TEST_F(ImageScript, RotationDoesNotDependOnTheThreadCount) {
  const int32_t w = 640, h = 480;
  const Bytes source = numbered(w, h);
  // The count in force is noted here and put back before the comparisons, so the tests that run
  // later see the setting they would have had.
  const int32_t threads = parallel::threadCount();
  Bytes one = source, all = source;
  parallel::setThreadCount(1);
  ASSERT_TRUE(isl::rotateRGBA32(one.data(), w, h, 33, 100));
  parallel::setThreadCount(0);
  ASSERT_TRUE(isl::rotateRGBA32(all.data(), w, h, 33, 100));
  parallel::setThreadCount(threads);
  EXPECT_EQ(one, all);
  // Without this, a rotation that did nothing would pass the comparison above.
  EXPECT_NE(one, source);
}

TEST_F(ImageScript, AFailedRotationLeavesTheImage) {
  Bytes image = numbered(4, 4);
  const Bytes original = image;
  ASSERT_TRUE(isl::initialize());
  ASSERT_TRUE(isl::addEffect(51, 1));
  ASSERT_TRUE(isl::setEffectValue(0, 3, 30));
  // The allocation failure is armed only now, so adding the effect and setting its angle run
  // normally and the rotation is what meets it.
  alloc_seam::failAllocation(1);
  // EXPECT lets the test go on to the next line, which switches the failure off again. An ASSERT
  // here could leave it armed for later tests.
  EXPECT_FALSE(isl::executeScriptOnImage(image.data(), 4, 4));
  alloc_seam::failAllocation(0);
  // The rotation works in place from the caller's view, so it must have the memory it needs before
  // it writes the first pixel.
  EXPECT_EQ(image, original);
  isl::finish();
}

}  // namespace
}  // namespace mur::test
