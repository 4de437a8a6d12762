// Scanning from SANE's test backend, through a private configuration that
// knows only that backend.
#include <dlfcn.h>
#include <sane/sane.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/engine_state.h"
#include "core/last_error.h"
#include "platform/scan_frames.h"
#include "support/codec_files.h"
#include "support/engine_fixture.h"

namespace mur::test {
namespace {

using Options = std::vector<std::pair<std::string, std::string>>;

// Scans through the engine from SANE's test backend and compares the staging image with the same
// scan read straight from SANE. The fixture writes a dll.conf naming the backend and clears the
// source name and options, which the engine keeps from one scan to the next. A typical test sets
// options, acquires and then fetches the pixels with staging(). scanDirectly() opens and closes
// SANE completely before the engine takes its turn. A last group needs no device and gives
// hand-made frames to the packing code.
class Scanner : public FreshEngine {
 protected:
  void SetUp() override {
    FreshEngine::SetUp();
    configure("test\n");
    MUR_TwainSetSourceName(nullptr);
    MUR_TwainSetOption(nullptr, nullptr);
  }
  void TearDown() override {
    MUR_TwainSetOption(nullptr, nullptr);
    MUR_TwainSetSourceName(nullptr);
    FreshEngine::TearDown();
  }
  // The backends SANE may load, one a line. SANE reads where its
  // configuration lies once a process, and dll.conf at every start: one
  // folder for every test, its dll.conf rewritten.
  static void configure(const std::string &backends) {
    // SANE unloads its backends at every exit; pinned, the test backend's
    // own leaks keep the name tests/lsan.supp matches.
    static void *pinned = dlopen(MURLIB_SANE_TEST_BACKEND, RTLD_NOW | RTLD_NODELETE);
    ASSERT_NE(pinned, nullptr) << MURLIB_SANE_TEST_BACKEND << " is missing: run scripts/bootstrap (libsane1)";
    static ScratchDir dir;
    dir.write("dll.conf", Bytes(backends.begin(), backends.end()));
    setenv("SANE_CONFIG_DIR", dir.file("").c_str(), 1);
  }
  static void set(const Options &options) {
    for (const auto &[name, value] : options) MUR_TwainSetOption(name.c_str(), value.c_str());
  }
  static Bytes staging() {
    // The buffer is sized from the engine's own figures, so it is empty when there is no staging
    // image.
    Bytes out(size_t(MUR_GetNewRGBAWidth()) * MUR_GetNewRGBAHeight() * 4);
    MUR_GetNewRGBA32(out.data());
    return out;
  }
};

// What the device sends, read straight from SANE, as RGBA: the engine's
// picture must be exactly this.
struct Direct {
  int width = 0, height = 0;
  Bytes rgba;
};

// The index counts samples within the line, not pixels: x for grey, 3 * x + c for colour. At depth
// 1 the highest bit comes first, so sample 10 is bit 5 of byte 1.
uint8_t sampleOf(const uint8_t *line, int depth, long index, bool grey) {
  if (depth == 1) {
    const bool set = (line[index / 8] >> (7 - index % 8)) & 1;
    return grey ? (set ? 0 : 255) : (set ? 255 : 0);  // grey counts 1 as black
  }
  if (depth == 8) return line[index];
  uint16_t v;
  // Copied rather than cast, since the line need not be aligned for 16-bit reads. The samples are
  // in the machine's own byte order.
  std::memcpy(&v, line + 2 * index, 2);
  // Scales to 8 bits with rounding: 65535 gives 255, 128 gives 0 and 129 gives 1.
  return uint8_t((uint32_t(v) * 255 + 32767) / 65535);
}

// Hands its result back through out because the ASSERT macros need a function returning void.
// After a failed assertion out keeps its zero width, which the caller checks.
void scanDirectly(const Options &options, Direct &out) {
  SANE_Int version;
  ASSERT_EQ(sane_init(&version, nullptr), SANE_STATUS_GOOD);
  SANE_Handle h;
  ASSERT_EQ(sane_open("test:0", &h), SANE_STATUS_GOOD);
  SANE_Int count = 0;
  // Option 0 of a SANE device holds the number of options, itself included, so the search below
  // starts at 1.
  sane_control_option(h, 0, SANE_ACTION_GET_VALUE, &count, nullptr);
  for (const auto &[name, value] : options)
    for (SANE_Int i = 1; i < count; ++i) {
      const SANE_Option_Descriptor *d = sane_get_option_descriptor(h, i);
      // Some descriptors, such as group headings, may have no name and must be skipped before the
      // comparison.
      if (!d->name || name != d->name) continue;
      // Large enough for the option's full size as well as the value, since the backend may read
      // or write back up to d->size bytes. The zero fill ends the string.
      std::vector<char> text(size_t(d->size) + value.size() + 1, 0);
      // SANE_FIX makes 16.16 fixed point, so 20 becomes 1310720. Other words are taken as whole
      // numbers, with "true" as the one spelled-out value.
      SANE_Word word = d->type == SANE_TYPE_FIXED ? SANE_FIX(std::atof(value.c_str()))
                       : value == "true"          ? SANE_TRUE
                                                  : std::atoi(value.c_str());
      if (d->type == SANE_TYPE_STRING) std::memcpy(text.data(), value.data(), value.size());
      ASSERT_EQ(sane_control_option(h, i, SANE_ACTION_SET_VALUE,
                                    d->type == SANE_TYPE_STRING ? static_cast<void *>(text.data()) : &word, nullptr),
                SANE_STATUS_GOOD);
    }
  ASSERT_EQ(sane_start(h), SANE_STATUS_GOOD);
  SANE_Parameters p;
  // Asked after sane_start, as the parameters are only a best guess before it.
  sane_get_parameters(h, &p);
  Bytes data(size_t(1) << 16);
  size_t used = 0;
  SANE_Int n = 0;
  while (true) {
    // Keeps at least 4096 bytes free for each read, doubling from 64 KB as needed, because the
    // total is not known beforehand.
    if (data.size() - used < 4096) data.resize(data.size() * 2);
    if (sane_read(h, data.data() + used, SANE_Int(data.size() - used), &n) != SANE_STATUS_GOOD) break;
    used += size_t(n);
  }
  sane_cancel(h);
  sane_close(h);
  sane_exit();
  const bool grey = p.format == SANE_FRAME_GRAY;
  out.width = p.pixels_per_line;
  // Counted from the bytes received, not from p.lines, which is -1 for a hand scanner that cannot
  // tell its length.
  out.height = int(used / size_t(p.bytes_per_line));
  out.rgba.clear();
  for (int y = 0; y < out.height; ++y) {
    // Steps by bytes_per_line, so padding after the last pixel is passed over.
    const uint8_t *line = data.data() + size_t(y) * p.bytes_per_line;
    for (int x = 0; x < out.width; ++x) {
      for (int c = 0; c < 3; ++c) out.rgba.push_back(sampleOf(line, p.depth, grey ? x : 3 * x + c, grey));
      out.rgba.push_back(255);
    }
  }
}

TEST_F(Scanner, TheTestBackendIsAvailableAndSelected) {
  EXPECT_EQ(MUR_IsTwain(), 1);
  EXPECT_EQ(MUR_TwainSelectSource(), 1);
  MUR_TwainSetSourceName("test:1");
  EXPECT_EQ(MUR_TwainSelectSource(), 1);
  // A name that matches no device makes both selecting and acquiring fail.
  MUR_TwainSetSourceName("test:7");
  EXPECT_EQ(MUR_TwainSelectSource(), 0);
  EXPECT_EQ(MUR_TwainAcquire(), 0);
}

TEST_F(Scanner, WithNoBackendThereIsNoScanner) {
  // Rewrites dll.conf with no backend in it; the next test's SetUp puts the test backend back.
  configure("");
  EXPECT_EQ(MUR_IsTwain(), 0);
  EXPECT_EQ(MUR_TwainSelectSource(), 0);
  EXPECT_EQ(MUR_TwainAcquire(), 0);
  EXPECT_EQ(MUR_GetNewRGBAWidth(), 0);
}

// Grey and colour at every depth, and a hand scanner that does not know
// its line count: the staging image is what the device sent.
TEST_F(Scanner, ScansEveryModeAndDepthIntoTheStagingImage) {
  const Options cases[] = {
      {{"mode", "Gray"}, {"depth", "1"}},
      {{"mode", "Gray"}, {"depth", "8"}},
      {{"mode", "Gray"}, {"depth", "16"}},
      {{"mode", "Color"}, {"depth", "1"}},
      {{"mode", "Color"}, {"depth", "8"}},
      {{"mode", "Color"}, {"depth", "16"}},
      {{"mode", "Color"}, {"depth", "8"}, {"hand-scanner", "1"}},
      {{"mode", "Gray"}, {"depth", "16"}, {"hand-scanner", "true"}},
      {{"mode", "Color"}, {"depth", "8"}, {"ppl-loss", "3"}},  // lines padded past their pixels
  };
  for (Options options : cases) {
    // Put in front, so mode and depth are always entries 2 and 3 for the trace below, and a fifth
    // entry is the special option.
    options.insert(options.begin(), {{"resolution", "20"}, {"test-picture", "Color pattern"}});
    SCOPED_TRACE(options[2].second + " " + options[3].second + (options.size() > 4 ? " " + options[4].first : ""));
    Direct expected;
    scanDirectly(options, expected);
    ASSERT_GT(expected.width, 0);
    // Without this, hand-scanner from one case would still be set in the next.
    MUR_TwainSetOption(nullptr, nullptr);
    set(options);
    ASSERT_EQ(MUR_TwainSelectSource(), 1);
    ASSERT_EQ(MUR_TwainAcquire(), 1);
    EXPECT_EQ(MUR_GetNewRGBAWidth(), expected.width);
    EXPECT_EQ(MUR_GetNewRGBAHeight(), expected.height);
    EXPECT_TRUE(staging() == expected.rgba);
  }
}

TEST_F(Scanner, OneBitGreyWhiteIsWhite) {
  set({{"resolution", "20"}, {"mode", "Gray"}, {"depth", "1"}, {"test-picture", "Solid white"}});
  ASSERT_EQ(MUR_TwainAcquire(), 1);
  const Bytes px = staging();
  // An empty image would pass the loop below without checking anything.
  ASSERT_FALSE(px.empty());
  for (size_t i = 0; i < px.size(); ++i) ASSERT_EQ(px[i], 255) << i;
}

TEST_F(Scanner, ThreePassColourGivesTheSamePicture) {
  set({{"resolution", "20"}, {"mode", "Color"}, {"test-picture", "Color pattern"}});
  ASSERT_EQ(MUR_TwainAcquire(), 1);
  const Bytes onePass = staging();
  // Added to the options already set. The colours now arrive as separate frames, which the engine
  // has to join into the same picture.
  MUR_TwainSetOption("three-pass", "1");
  ASSERT_EQ(MUR_TwainAcquire(), 1);
  EXPECT_TRUE(staging() == onePass);
}

TEST_F(Scanner, ARefusedOptionFailsTheScanAndKeepsTheStagingImage) {
  set({{"resolution", "20"}});
  ASSERT_EQ(MUR_TwainAcquire(), 1);
  const int32_t w = MUR_GetNewRGBAWidth();
  // In turn an unknown name, a value outside the option's list, a word where a number belongs and
  // a word that is no boolean.
  for (const Options &bad : {Options{{"no-such-option", "1"}}, Options{{"mode", "Sepia"}},
                             Options{{"depth", "eight"}}, Options{{"hand-scanner", "maybe"}}}) {
    MUR_TwainSetOption(nullptr, nullptr);
    set(bad);
    EXPECT_EQ(MUR_TwainAcquire(), 0) << bad[0].first;
    EXPECT_EQ(MUR_GetNewRGBAWidth(), w);
  }
  // A null value drops just that option. Each round cleared the list, so only hand-scanner is
  // still set and this call has nothing to remove.
  MUR_TwainSetOption("no-such-option", nullptr);  // forgotten: scans again
  MUR_TwainSetOption("hand-scanner", nullptr);
  EXPECT_EQ(MUR_TwainAcquire(), 1);
}

TEST_F(Scanner, AFailedStagingImageSetsItsText) {
  set({{"resolution", "20"}});
  long n = 0;
  // The scan's own buffers come first; fail allocations one by one until
  // the staging image's is the one refused.
  for (n = 1; n < 20; ++n) {
    // Cleared each round, so a text left by an earlier failure cannot pass for this one's.
    setLastError("");
    alloc_seam::failAllocation(n);
    const int32_t got = MUR_TwainAcquire();
    alloc_seam::failAllocation(0);
    // A full scan means n has gone past the last allocation made, so larger values would refuse
    // nothing.
    if (got == 1) break;
    if (std::string(MUR_GetLastError()) == "CreateNewRGBA Excpt") {
      EXPECT_EQ(MUR_GetNewRGBAWidth(), 0);
      return;
    }
  }
  FAIL() << "the staging image's allocation was never refused";
}

// Frames that do not make a picture are refused before anything is read
// from them.
TEST(ScanFrames, FramesThatDoNotFitAreRefused) {
  using platform::ScanChannel;
  // The byte count is given apart from bpl and lines, so a frame can claim more data than it
  // holds.
  const auto frame = [](ScanChannel c, int depth, int64_t ppl, int64_t bpl, int64_t lines, size_t bytes) {
    platform::ScanFrame f;
    f.channel = c, f.depth = depth, f.pixelsPerLine = ppl, f.bytesPerLine = bpl, f.lines = lines;
    f.data.allocate(bytes ? bytes : 1);
    f.data.zero();
    return f;
  };
  Buffer<uint8_t> dib;
  platform::ScanFrame good = frame(ScanChannel::RGB, 8, 10, 30, 4, 120);
  EXPECT_TRUE(platform::packScanDIB(&good, 1, dib));
  // Ten RGB pixels at 8 bits need 30 bytes a line; this one claims 29.
  platform::ScanFrame shortLine = frame(ScanChannel::RGB, 8, 10, 29, 4, 120);
  EXPECT_FALSE(platform::packScanDIB(&shortLine, 1, dib));
  // Four lines of 20 bytes need 80, and the data is one byte short.
  platform::ScanFrame shortData = frame(ScanChannel::Grey, 16, 10, 20, 4, 79);
  EXPECT_FALSE(platform::packScanDIB(&shortData, 1, dib));
  // Line and data sizes are right for 4 bits, so the depth alone is the reason to refuse.
  platform::ScanFrame oddDepth = frame(ScanChannel::Grey, 4, 10, 5, 4, 20);
  EXPECT_FALSE(platform::packScanDIB(&oddDepth, 1, dib));
  platform::ScanFrame aRed = frame(ScanChannel::Red, 8, 10, 10, 4, 40);
  EXPECT_FALSE(platform::packScanDIB(&aRed, 1, dib));  // one band alone is no picture
  platform::ScanFrame twoReds[3] = {frame(ScanChannel::Red, 8, 10, 10, 4, 40), frame(ScanChannel::Red, 8, 10, 10, 4, 40),
                                    frame(ScanChannel::Blue, 8, 10, 10, 4, 40)};
  EXPECT_FALSE(platform::packScanDIB(twoReds, 3, dib));
  // All three bands are there, but green has 3 lines where the others have 4.
  platform::ScanFrame mismatched[3] = {frame(ScanChannel::Red, 8, 10, 10, 4, 40),
                                       frame(ScanChannel::Green, 8, 10, 10, 3, 40),
                                       frame(ScanChannel::Blue, 8, 10, 10, 4, 40)};
  EXPECT_FALSE(platform::packScanDIB(mismatched, 3, dib));
  // Zero is the refusal: 65536 pixels are one more than the 65535 a line may have.
  EXPECT_EQ(platform::minimumLineBytes(ScanChannel::Grey, 1, 65536), 0);
  // 134217728 / 65535 is just over 2048 and rounds down. For the narrow line below the quotient is
  // over 13 million, so the cap of 65535 applies.
  EXPECT_EQ(platform::maximumLines(65535), 2048);  // 2^27 pixels at most
  EXPECT_EQ(platform::maximumLines(10), 65535);
}

}  // namespace
}  // namespace mur::test
