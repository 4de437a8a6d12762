// Filter scripts: the globals, every registered function from small
// scripts, and how a run ends.
#include <cmath>

#include "core/blend_mode_names.h"
#include "imaging/work_commit.h"
#include "imaging/colour_models.h"
#include "script/lua_filter_fixture.h"

namespace mur::test {
namespace {

using namespace std::string_literals;

// say(...) prints its arguments with 10 significant digits, then ';'.
const std::string kSay =
    "local function say(...)\n"
    "  local t = {}\n"
    "  for i = 1, select('#', ...) do\n"
    "    local v = select(i, ...)\n"
    "    t[#t + 1] = type(v) == 'number' and string.format('%.10g', v) or tostring(v)\n"
    "  end\n"
    "  output_debug_string(table.concat(t, ' ') .. ';')\n"
    "end\n";

// Sliders arrive in thousandths, so 500 reads as 0.5 and -1000 as -1, and styles count from 1 in
// the script, so 3 reads as 4. A flag depends on the low byte: 0x100 is false although it is not
// zero, 0x1FF is true. The bounds are inclusive, which makes the last column 63 for a width of 64.
TEST_F(LuaFilter, DialogValuesAndDocumentGlobals) {
  EXPECT_EQ(printed(kSay +
                        "say(sliderVal1, sliderVal6, styleVal1, styleVal2, flagVal1, flagVal2, flagVal6)\n"
                        "say(width, height, bound_x0, bound_y0, bound_x1, bound_y1)\n",
                    {500, 0, 0, 0, 0, -1000, 0, 3, 0x100, 0x1FF, 0, 0, 0, 0}),
            "0.5 -1 1 4 false true false;64 48 0 0 63 47;");
}

// Pins the names as scripts must write them: MERGE_EXCLUSIO gives 7, while MERGE_EXCLUSION is
// undefined and prints nil.
TEST_F(LuaFilter, BlendModeConstants) {
  EXPECT_EQ(printed(kSay + "say(MERGE_NORMAL, MERGE_MULTIPLY, MERGE_EXCLUSIO, MERGE_HARD_LIGHT, MERGE_SUBTRACT,"
                           " MERGE_TEXTURIZE3, MERGE_EXCLUSION)\n"),
            "0 1 7 9 16 19 nil;");
}

// Coordinates are cut toward zero, so (-0.5, 1.9) is pixel (0, 1) with bytes 0, 5 and 1; rounding
// down would have put it outside at column -1. Outside the document, and for NaN, infinity or
// 1e300, the getters give zeros, alpha included.
TEST_F(LuaFilter, ReadsAtTheEdgesOfTheDocument) {
  EXPECT_EQ(printed(kSay +
                    "say(get_rgb(-1, 0)); say(get_rgba(0, 48)); say(get_alpha(64, 0)); say(get_value(0/0, 1))\n"
                    "say(get_rgb(-0.5, 1.9))\n"
                    "say(get_rgb(1e300, 0)); say(get_rgb(0, -1/0))\n"),
            "0 0 0;0 0 0 0;0;0;0 0.01960784314 0.003921568627;0 0 0;0 0 0;");
}

// Channels are clamped to 0-1 and then cut, not rounded: 0.5 * 255 = 127.5 is stored as 127 in the
// high byte. NaN and text that is no number become 0, and the infinities become the nearest end,
// 255 or 0.
TEST_F(LuaFilter, WritesStoreTruncatedClampedBytes) {
  run("set_rgb(2, 3, 1.5, -0.2, 0.5)\n"
      "set_rgb(64, 0, 1, 1, 1); set_rgb(0/0, 0, 1, 1, 1)\n"
      "set_alpha(4, 0, 0.5)\n"
      "set_rgba(5, 0, 0/0, 1/0, -1/0, 'x')\n"
      "set_value(6, 0, 0.2)\n");
  EXPECT_EQ(pxv(1, 2, 3), (std::vector<uint16_t>{255 << 8, 0, 127 << 8, 0xFF00}));
  EXPECT_EQ(pxv(1, 4, 0)[3], 127 << 8);
  EXPECT_EQ(pxv(1, 5, 0), (std::vector<uint16_t>{0, 255 << 8, 0, 0}));
  EXPECT_EQ(pxv(1, 6, 0), (std::vector<uint16_t>{51 << 8, 51 << 8, 51 << 8, 0xFF00}));
  // A NaN column must not turn into column 0, and column 64 must not be pulled back to 63, whose
  // red stays 63 * 4 = 252.
  EXPECT_EQ(pxv(1, 0, 0), (std::vector<uint16_t>{0, 0, 0, 0xFF00}));  // nothing written outside
  EXPECT_EQ(pxv(1, 63, 0)[0], uint16_t((63 * 4) << 8));
  EXPECT_TRUE(caught.boxes.empty());
}

TEST_F(LuaFilter, GetValueIsTheChannelMean) {
  // Pixel (10, 20): 40, 100, 30.
  EXPECT_EQ(printed(kSay + "say(get_value(10, 20))\n"), "0.2222222222;");
  // Compared inside Lua as full doubles, since ten printed digits would hide a change in the order
  // of the arithmetic: (40 + 100 + 30) / 255 first, then times a third.
  EXPECT_EQ(printed("output_debug_string(tostring(get_value(10, 20) == 170 / 255 * 0.3333333333333333))"), "true");
}

TEST_F(LuaFilter, HsvAndHslReadAndClamp) {
  setPx(1, 1, 1, 0x8000, 0x8000, 0x8000, 0xFF00);
  // Scripts read the source buffer, not the layer, so a pixel set by hand has to be copied there
  // before the run.
  updateSourceBuffer32();
  EXPECT_EQ(printed(kSay + "say(get_hsv(1, 1)); say(get_hsl(1, 1))\n"), "-1 0 0.5019607843;0 0 0.5019607843;");
  // Hue is clamped and not wrapped: 400 becomes 359 where wrapping would give 40, and -5 becomes
  // 0. Saturation 2 and lightness 3 both become 1, which the expected colours below use directly.
  run("set_hsv(0, 0, 400, 2, 1); set_hsl(1, 0, -5, 0.5, 3)\n");
  uint8_t r, g, b;
  HSVToRGB(359, 1, 1, &r, &g, &b);
  EXPECT_EQ(pxv(1, 0, 0), (std::vector<uint16_t>{uint16_t(r << 8), uint16_t(g << 8), uint16_t(b << 8), 0xFF00}));
  HSLToRGB(0, 0.5, 1, &r, &g, &b);
  EXPECT_EQ(pxv(1, 1, 0), (std::vector<uint16_t>{uint16_t(r << 8), uint16_t(g << 8), uint16_t(b << 8), 0xFF00}));
}

TEST_F(LuaFilter, LabRoundTripsAndCmykOfBlackAndWhite) {
  setPx(1, 1, 1, 0, 0, 0, 0xFF00);
  setPx(1, 2, 1, 0xFF00, 0xFF00, 0xFF00, 0xFF00);
  updateSourceBuffer32();
  // A read outside the document gives the same four values as the black pixel, full K and no ink
  // otherwise.
  EXPECT_EQ(printed(kSay + "say(get_cmyk(1, 1)); say(get_cmyk(2, 1)); say(get_cmyk(-1, 0))\n"),
            "0 0 0 1;0 0 0 0;0 0 0 1;");
  run("local L, a, b = get_lab(10, 20); set_lab(0, 0, L, a, b)\n"
      "set_cmyk(1, 0, 0.25, 0.5, 0.75, 0)\n");
  // The expected Lab values are computed from the bytes of pixel (10, 20) as unrounded doubles,
  // the way the script hands them from get_lab to set_lab, so rounding happens once, on the way
  // back to bytes.
  double x, y, z, l, a, bb;
  RGBToXYZ(40, 100, 30, &x, &y, &z);
  XYZToLab(x, y, z, &l, &a, &bb);
  uint8_t r, g, b;
  LabToRGB(l, a, bb, &r, &g, &b);
  EXPECT_EQ(pxv(1, 0, 0), (std::vector<uint16_t>{uint16_t(r << 8), uint16_t(g << 8), uint16_t(b << 8), 0xFF00}));
  CMYKToRGB(0.25, 0.5, 0.75, 0, &r, &g, &b);
  EXPECT_EQ(pxv(1, 1, 0), (std::vector<uint16_t>{uint16_t(r << 8), uint16_t(g << 8), uint16_t(b << 8), 0xFF00}));
}

// Mask writes can be read back in the same run, unlike pixel writes, which wait in a second
// buffer. A value is multiplied by 65535 and cut: 0.5 gives 32767, which reads back as 0.49999.
// 1.5 gives 98302, whose low 16 bits are 32766, and -1/65535 gives -1, which is stored as 0xFFFF.
TEST_F(LuaFilter, MaskValues) {
  EXPECT_EQ(printed(kSay + "say(get_mask(3, 3), get_mask(-1, 0))\n"
                           "set_mask(3, 3, 0.5); set_mask(4, 3, 1.5); set_mask(5, 3, -1/65535); set_mask(6, 3, 0/0)\n"
                           "say(get_mask(3, 3))\n"),
            "1 0;0.4999923705;");
  EXPECT_EQ(maskAt(3, 3), 32767);
  EXPECT_EQ(maskAt(4, 3), uint16_t(98302));  // 16 bits kept, not clamped
  EXPECT_EQ(maskAt(5, 3), 0xFFFF);
  EXPECT_EQ(maskAt(6, 3), 0);
}

TEST_F(LuaFilter, ColoursAreTheHighBytes) {
  MUR_SetColor(255, 128, 0);
  // The twelve numbers are four banks of three, so get_color4() returns the last three, 200, 210
  // and 255, over 255.
  MUR_SetColorBanks(1, 2, 3, 10, 20, 30, 100, 110, 120, 200, 210, 255);
  EXPECT_EQ(printed(kSay + "say(get_color()); say(get_color1()); say(get_color4())\n"),
            "1 0.5019607843 0;0.003921568627 0.007843137255 0.01176470588;0.7843137255 0.8235294118 1;");
}

// Operands are cut toward zero and reduced to their low 32 bits as a signed number: 2.9 counts as
// 2, 4294967297 as 1, and 2^70 + 2^40 as 0, like NaN and infinity. Right shifts keep the sign.
// Shift counts wrap at 32, so 33 shifts by 1, 32 by nothing and -1 by 31.
TEST_F(LuaFilter, BitOperations) {
  EXPECT_EQ(printed(kSay +
                    "say(bit_shfr(-8, 1), bit_shfl(1, 33), bit_and(6, 3), bit_or(5, 2.9), bit_xor(-1, 1))\n"
                    "say(bit_not(0), bit_not(-1.5), bit_shfl(1, 31), bit_shfr(-1, 32))\n"
                    "say(bit_and(0/0, -1), bit_or(1/0, 0), bit_and(4294967297, 3), bit_or(-4294967296, 0))\n"
                    "say(bit_and(2^70 + 2^40, -1), bit_shfl(3, -1))\n"),
            "-4 2 2 7 -2;-1 0 -2147483648 -1;0 0 1 0;0 -2147483648;");
}

// Writes collect in one buffer while reads come from another, so a filter sees the original
// pixels. single_buffer(true) makes reads use the written buffer at once, including writes made
// before the switch, and false brings back the untouched original.
TEST_F(LuaFilter, SingleBufferSwitch) {
  EXPECT_EQ(printed(kSay +
                    "set_rgb(1, 1, 1, 1, 1); say(get_rgb(1, 1))\n"
                    "single_buffer(true); say(get_rgb(1, 1))\n"
                    "single_buffer(false); say(get_rgb(1, 1))\n"),
            "0.01568627451 0.01960784314 0.007843137255;1 1 1;0.01568627451 0.01960784314 0.007843137255;");
}

TEST_F(LuaFilter, SingleBufferOnCopiesTheResultIntoTheSource) {
  run("single_buffer(true); set_rgb(1, 1, 1, 1, 1)\n");
  // The index is the red byte of pixel (1, 1) at four bytes a pixel. In the second run the pixel
  // (2, 2) keeps its red of 2 * 4 = 8, which also shows that the switch does not carry over from
  // the first run.
  EXPECT_EQ(workBuffer(WorkBuffer::Source32)[(1 * W + 1) * 4], 255);
  run("set_rgb(2, 2, 1, 1, 1)\n");
  EXPECT_EQ(workBuffer(WorkBuffer::Source32)[(2 * W + 2) * 4], 8);  // switch off: the source keeps its bytes
}

TEST_F(LuaFilter, ScriptErrorsShowOneBoxAndLeaveTheLayer) {
  const auto before = layerCopy();
  run("set_rgb(0, 0, 1, 1, 1)\nlocal x = = 1\n");
  EXPECT_EQ(layerCopy(), before);
  ASSERT_EQ(caught.boxes.size(), 1u);
  EXPECT_EQ(caught.boxes[0].rfind("Lua Script Error|", 0), 0u);
  EXPECT_NE(caught.boxes[0].find("filter.lua:2:"), std::string::npos) << caught.boxes[0];

  caught.boxes.clear();
  run("set_rgb(0, 0, 1, 1, 1)\nerror('stopped here')\n");
  EXPECT_EQ(layerCopy(), before);
  ASSERT_EQ(caught.boxes.size(), 1u);
  EXPECT_NE(caught.boxes[0].find("filter.lua:2: stopped here"), std::string::npos) << caught.boxes[0];
}

TEST_F(LuaFilter, ErrorValuesThatAreNotText) {
  // Level 0 asks Lua to put no position before the value, so the whole text of the box can be
  // compared. A number is turned into text; a table and nil cannot be and get a fixed message.
  const struct {
    const char *code, *text;
  } cases[] = {
      {"error(42, 0)", "Lua Script Error|42"},
      {"error({})", "Lua Script Error|error object is not a string"},
      {"error(nil)", "Lua Script Error|error object is not a string"},
  };
  for (const auto &c : cases) {
    caught.boxes.clear();
    run(c.code);
    ASSERT_EQ(caught.boxes.size(), 1u) << c.code;
    EXPECT_EQ(caught.boxes[0], c.text);
  }
}

TEST_F(LuaFilter, MissingScriptFile) {
  MUR_LuaFilterRun((dir / "absent.lua").c_str(), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  ASSERT_EQ(caught.boxes.size(), 1u);
  EXPECT_EQ(caught.boxes[0], "Lua Script Error|cannot open " + (dir / "absent.lua").string() +
                                 ": No such file or directory");
}

TEST_F(LuaFilter, FlushedPixelsStayAfterAFailure) {
  // flush() commits what is pending at that moment. The error then drops just the pixel written
  // after it, so (1, 0) keeps its red of 1 * 4.
  run("set_rgb(0, 0, 1, 1, 1); flush(); set_rgb(1, 0, 1, 1, 1); error('late')\n");
  EXPECT_EQ(pxv(1, 0, 0)[0], 255 << 8);
  EXPECT_EQ(pxv(1, 1, 0)[0], 4 << 8);
}

TEST_F(LuaFilter, FlushReadsBackThroughTheSource) {
  // Without the flush this read would still give the old pixel, since single_buffer is off;
  // flushing also refills the buffer that reads use.
  EXPECT_EQ(printed(kSay + "set_rgb(0, 0, 1, 0, 0); flush(); say(get_rgb(0, 0))\n"), "1 0 0;");
}

TEST_F(LuaFilter, FinalWriteIsSeenThroughTheMask) {
  engine().mask.enabled = true;
  // A mask value of 0 must hold back the layer's own pixel, while (1, 0) keeps its full mask value
  // and takes the new colour whole.
  maskAt(0, 0) = 0;
  run("set_rgb(0, 0, 1, 1, 1); set_rgb(1, 0, 1, 1, 1)\n");
  EXPECT_EQ(pxv(1, 0, 0)[0], 0);
  EXPECT_EQ(pxv(1, 1, 0)[0], 255 << 8);
}

TEST_F(LuaFilter, MergeBlendsAtTheTruncatedOpacity) {
  ASSERT_EQ(MUR_CreateLayer(2, W, H), 1);
  // Slot 2 starts as a copy of slot 1, so blending the same bytes there through the library gives
  // the exact result that the script's merge must reach.
  std::copy_n(engine().layers.slots[1].px(), size_t(W) * H * 4, engine().layers.slots[2].px());
  // The same merge by hand on slot 2.
  std::vector<uint8_t> dest(workBuffer(WorkBuffer::Source32), workBuffer(WorkBuffer::Source32) + W * H * 4);
  // 200.5/255 in the script is stored as byte 200, and opacity 0.5 becomes 127, the values this
  // merge by hand uses. Rounding either one up would make the two layers differ.
  dest[0] = 200;
  MUR_SetLayer(2);
  ASSERT_TRUE(mergeRGBA32IntoCurrentLayer(dest.data(), kModeMultiply, 127));
  MUR_SetLayer(1);
  // The closing error keeps the end-of-run write from happening, so slot 1 holds the work of
  // merge() alone.
  const std::string said =
      printed(kSay + "set_rgb(0, 0, 200.5/255, 0, 0); merge(MERGE_MULTIPLY, 0.5); say(get_rgba(0, 0)); error('x')\n");
  EXPECT_EQ(layerCopy(1), layerCopy(2));
  char expected[128];
  const uint16_t *p = px(2, 0, 0);
  std::snprintf(expected, sizeof expected, "%.10g %.10g %.10g %.10g;", (p[0] >> 8) * kInv255, (p[1] >> 8) * kInv255,
                (p[2] >> 8) * kInv255, (p[3] >> 8) * kInv255);
  EXPECT_EQ(said, expected);  // the source was refilled from the layer
  EXPECT_NE(p[0], 0xFF00);
}

TEST_F(LuaFilter, MergeOutsideTheModesDoesNothingAndOpacityIsClamped) {
  const auto before = layerCopy();
  // The three modes lie outside the known ones, 1e10 beyond a 32-bit integer as well. The error at
  // the end drops the pending white pixel, so a changed layer could come only from one of the
  // merges.
  run("set_rgb(0, 0, 1, 1, 1); merge(42, 1); merge(-1, 1); merge(1e10, 1); error('stop')\n");
  EXPECT_EQ(layerCopy(), before);
  // Each merge from the same start; opacities beyond 0-1 act as the nearest end.
  auto mergedAt = [&](const char *opacity) {
    // The layer is put back before the source buffer is refilled from it; in the other order a
    // round would blend against the result of the one before.
    std::copy(before.begin(), before.end(), engine().layers.slots[1].px());
    updateSourceBuffer32();
    run("set_rgb(1, 0, 1, 1, 1); merge(MERGE_SCREEN, " + std::string(opacity) + "); error('stop')\n");
    return layerCopy();
  };
  EXPECT_EQ(mergedAt("7"), mergedAt("1"));
  EXPECT_EQ(mergedAt("-3"), mergedAt("0"));
  // Opacity has to make a difference here, or the two comparisons above would hold even if merge()
  // ignored it.
  EXPECT_NE(mergedAt("1"), mergedAt("0"));
}

TEST_F(LuaFilter, LayersOfAnotherSizeAreWrittenWhereTheyOverlap) {
  for (const auto &[w, h] : {std::pair{W + 9, H + 5}, std::pair{W - 20, H - 7}}) {
    ASSERT_EQ(MUR_CreateLayer(3, w, h), 1);
    MUR_SetLayer(3);
    // width and height are those of the document, so on the 44 x 41 layer the loops run past the
    // layer, and on the 73 x 53 one they stop short of its edge. flush(), merge() and the write at
    // the end of the run each have to handle that difference.
    run("for y = 0, height - 1 do for x = 0, width - 1 do set_rgb(x, y, 1, 0, 0) end end\n"
        "flush(); set_alpha(0, 0, 1); merge(MERGE_NORMAL, 1)\n");
    const LayerSlot &s = engine().layers.slots[3];
    // The last pixel that layer and document share: for the small layer row 40, column 43. The
    // layer's stride is used because its rows need not be as long as the document's.
    const uint16_t *last = s.px() + (size_t(std::min(h, H) - 1) * size_t(s.stride)) + size_t(std::min(w, W) - 1) * 4;
    EXPECT_EQ(last[0], 255 << 8) << w;
    if (w > W) {
      EXPECT_EQ(s.px()[size_t(W) * 4], 0) << "beyond the document";
    }
    EXPECT_TRUE(caught.boxes.empty());
    MUR_DeleteLayer(3);
    MUR_SetLayer(1);
  }
}

TEST_F(LuaFilter, MessagesTakeOnlyText) {
  // Numbers count as text, so 12.5 is shown, while a table or a missing argument gives an empty
  // part. Debug output follows the same rule: nil adds nothing and 3 is added as a digit.
  run("message_box('hello', 'Title'); message_box(12.5, {}); message_box(); output_debug_string(nil)\n"
      "output_debug_string('dbg'); output_debug_string(3)\n");
  EXPECT_EQ(caught.boxes, (std::vector<std::string>{"Title|hello", "|12.5", "|"}));
  EXPECT_EQ(caught.debug, "dbg3");
}

TEST_F(LuaFilter, EscapeIsReadOnceAndCleared) {
  MUR_SetEscapePressed();
  // The first call reports the key and clears it, so the second gives 0. The extra argument to
  // progress() must not disturb the run.
  EXPECT_EQ(printed(kSay + "progress(1, 'x'); say(is_escape(), is_escape())\n"), "1 0;");
}

TEST_F(LuaFilter, ClockAndDateButNoOtherOsFunctions) {
  EXPECT_EQ(printed(kSay + "say(type(os.clock()), type(os.time()), type(os.date('%Y')), os.execute, os.getenv,"
                           " io, require, loadstring, dofile)\n"),
            "number number string nil nil nil nil nil nil;");
}

TEST_F(LuaFilter, AHashFirstLineIsSkippedBeforeTheBytecodeTest) {
  EXPECT_EQ(printed("#!/usr/bin/lua\noutput_debug_string('ran')\n"), "ran");
  // The skipped line still counts: the error stands on the third line of the file and has to be
  // reported there.
  run("#!/usr/bin/lua\n\nerror('where')\n");
  ASSERT_EQ(caught.boxes.size(), 1u);
  EXPECT_NE(caught.boxes[0].find("filter.lua:3: where"), std::string::npos) << caught.boxes[0];
  caught.boxes.clear();
  const auto before = layerCopy();
  // The s suffix keeps the zero bytes inside the string; as a plain literal it would end at the
  // first one. The valid Lua text behind the signature must not run either.
  run("#comment\n\x1bLuaQ\x00\x01\x04\x08\x04\x08"s + "set_rgb(0,0,1,1,1)");
  EXPECT_EQ(layerCopy(), before);
  ASSERT_EQ(caught.boxes.size(), 1u);
  EXPECT_NE(caught.boxes[0].find("precompiled"), std::string::npos) << caught.boxes[0];
}

TEST_F(LuaFilter, NothingWithoutBothWorkBuffers) {
  // With the buffer gone the script is not even started: its error() would have opened a box.
  freeWorkBuffer(WorkBuffer::Dest32);
  const auto before = layerCopy();
  run("set_rgb(0, 0, 1, 1, 1)\nerror('x')");
  EXPECT_EQ(layerCopy(), before);
  EXPECT_TRUE(caught.boxes.empty());
}

TEST_F(LuaFilter, EachRunStartsFresh) {
  // Leaves a global and the switch behind on purpose. The next run must find the global nil and
  // read the original pixel (3, 3), bytes 12, 15 and 6, in spite of its own write.
  run("leftover = 1; single_buffer(true)");
  EXPECT_EQ(printed(kSay + "say(leftover); set_rgb(3, 3, 1, 1, 1); say(get_rgb(3, 3))\n"),
            "nil;0.04705882353 0.05882352941 0.02352941176;");
}

}  // namespace
}  // namespace mur::test
