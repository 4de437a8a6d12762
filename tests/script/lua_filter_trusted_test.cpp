// The trusted runtime on LuaJIT gives the same pixels, text and paint script
// as the sandbox for scripts that stay inside the limits.
#include "script/lua_filter_fixture.h"

namespace mur::test {
namespace {

// Holds what one run leaves behind, so that a script can be run in the sandbox and then in the
// trusted runtime and the two compared. outcome() selects the runtime, runs the code, collects the
// results and puts layer, mask, source buffer and paint file back, so both runs begin alike. The
// comparison goes part by part, which lets a failure name the part that differs. Further tests
// cover refused bytecode, switching the runtime off and a runtime that cannot be loaded.
struct Outcome {
  std::vector<uint16_t> layer;
  std::vector<uint16_t> mask;
  std::string debug, paint;
  std::vector<std::string> boxes;
  bool operator==(const Outcome &) const = default;
};

class TrustedLuaFilter : public LuaFilter {
 protected:
  void SetUp() override {
    // The base set-up comes first because GTEST_SKIP returns from this function, and googletest
    // still calls TearDown after a skip.
    LuaFilter::SetUp();
#ifndef MURLIB_TRUSTED_RUNTIME
    GTEST_SKIP() << "built without LuaJIT";
#endif
  }
  Outcome outcome(const std::string &code, bool trusted) {
#ifdef MURLIB_TRUSTED_RUNTIME
    EXPECT_EQ(MUR_SetLuaFilterTrusted(trusted, MURLIB_TRUSTED_RUNTIME), trusted ? 1 : 0);
#endif
    const auto layer = layerCopy();
    const std::vector<uint16_t> mask(engine().mask.plane.data(), engine().mask.plane.data() + W * H);
    caught = {};
    // Six sliders, two styles and six flags: sliderVal1 to sliderVal4 read as 0.25, 0.5, 0.75 and
    // 1, and flagVal1 and flagVal6 are true.
    run(code, {250, 500, 750, 1000, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1});
    Outcome o{layerCopy(), std::vector<uint16_t>(engine().mask.plane.data(), engine().mask.plane.data() + W * H),
              caught.debug, paintScript(), caught.boxes};
    // Back to the start for the other runtime.
    std::copy(layer.begin(), layer.end(), engine().layers.slots[1].px());
    std::copy(mask.begin(), mask.end(), engine().mask.plane.data());
    // Runs after the layer is restored, since it refills the source from it; otherwise the second
    // runtime would read the pixels the first one wrote.
    updateSourceBuffer32();
    // Without this, a script that opens no paint file could be credited with the one left by the
    // run before.
    std::filesystem::remove(dir / "scripts" / "luapaint.srp");
    return o;
  }
};

TEST_F(TrustedLuaFilter, SameResultsAsTheSandbox) {
  const char *scripts[] = {
      "for y = 0, height - 1 do for x = 0, width - 1 do\n"
      "  local h, s, l = get_hsl(x, y); set_hsl(x, y, (h + 90 * sliderVal2) % 360, s, l)\n"
      "end end",
      "for y = 0, height - 1 do for x = 0, width - 1 do\n"
      "  local L, a, b = get_lab(x, y); set_lab(x, y, L * 0.9, a, b)\n"
      "  local c, m, yy, k = get_cmyk(x, y); if x % 3 == 0 then set_cmyk(x, y, c, m, yy, k * sliderVal1) end\n"
      "  set_mask(x, y, get_value(x, y))\n"
      "end end",
      "set_rgb(0, 0, 1, 0, 0); flush(); set_rgb(1, 1, 0, 1, 0); merge(MERGE_SCREEN, sliderVal3)\n"
      "single_buffer(flagVal1); set_hsv(2, 2, 400, 2, 0.5); output_debug_string(table.concat({get_rgb(2, 2)}, ','))",
      "output_debug_string(bit_shfr(-8, 1) .. ' ' .. bit_xor(12345, 54321) .. ' ' .. tostring(styleVal1) .. "
      "tostring(flagVal6) .. tostring(sliderVal4))",
      "paint_open(42); paint_brush_color(1.2, -0.1, 0.5); paint_stroke_start(10, 20)\n"
      "paint_stroke_pos(11, 21, 1/3); paint_stroke_stop(); paint_filter(1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,'t')\n"
      "paint_close()",
      "set_rgb(0, 0, 1, 1, 1)\nlocal x = = 1",
      "set_rgb(0, 0, 1, 1, 1)\nerror('failed', 0)",
      "message_box('text', 'caption'); paint_dab()",
      "#!hash line\noutput_debug_string(type(os.clock) .. type(io) .. type(os.execute) .. type(require))",
  };
  for (const char *code : scripts) {
    // The declarators are evaluated in order, so the sandbox runs first and the trusted runtime
    // second.
    const Outcome sandboxed = outcome(code, false), trusted = outcome(code, true);
    EXPECT_EQ(trusted.debug, sandboxed.debug) << code;
    EXPECT_EQ(trusted.paint, sandboxed.paint) << code;
    // Comparing a bool keeps a failure from printing thousands of pixel values.
    EXPECT_EQ(trusted.layer == sandboxed.layer, true) << code;
    EXPECT_EQ(trusted.mask == sandboxed.mask, true) << code;
    ASSERT_EQ(trusted.boxes.size(), sandboxed.boxes.size()) << code;
    // "Lua Script Error|" is 17 characters long, so for errors the comparison stops just before
    // the interpreter's own words. A shorter box, such as "caption|text", is compared whole.
    for (size_t k = 0; k < trusted.boxes.size(); ++k) {
      // The interpreters word their errors alike but not always the same.
      EXPECT_EQ(trusted.boxes[k].substr(0, 17), sandboxed.boxes[k].substr(0, 17)) << code;
    }
  }
}

TEST_F(TrustedLuaFilter, RefusesBytecodeAndTurnsOff) {
#ifdef MURLIB_TRUSTED_RUNTIME
  ASSERT_EQ(MUR_SetLuaFilterTrusted(1, MURLIB_TRUSTED_RUNTIME), 1);
#endif
  // LuaJIT's bytecode begins with other bytes than plain Lua's, and it has to be refused with the
  // same wording.
  run("\x1bLJ\x02");
  ASSERT_EQ(caught.boxes.size(), 1u);
  EXPECT_NE(caught.boxes[0].find("precompiled"), std::string::npos);
  EXPECT_EQ(MUR_SetLuaFilterTrusted(0, nullptr), 0);
  EXPECT_FALSE(script::trustedRuntimeActive());
}

TEST_F(LuaFilter, TrustedRuntimeThatCannotBeLoadedLeavesTheSandbox) {
  // Uses the plain fixture, so it also runs in a build without LuaJIT. The return value tells
  // whether the trusted runtime is on, and a script must still run after the failed load.
  EXPECT_EQ(MUR_SetLuaFilterTrusted(1, (dir / "absent.so").c_str()), 0);
  EXPECT_EQ(printed("output_debug_string(type(os.clock))"), "function");
}

}  // namespace
}  // namespace mur::test
