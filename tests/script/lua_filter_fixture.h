// A document with a current layer of known pixels, both RGBA32 work buffers,
// and the message box and debug output caught, for running filter scripts.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "imaging/work_buffers.h"
#include "murlib.h"
#include "platform/host_dialogs.h"
#include "script/lua_filter_trusted.h"
#include "support/engine_fixture.h"

namespace mur::test {

// Filled by the two callbacks below, which receive its address as their user pointer.
struct Caught {
  std::vector<std::string> boxes;  // "caption|text"
  std::string debug;
};

inline void catchBox(void *user, const char *text, const char *caption) {
  static_cast<Caught *>(user)->boxes.push_back(std::string(caption) + "|" + text);
}
inline void catchDebug(void *user, const char *text) { static_cast<Caught *>(user)->debug += text; }

// Each test gets a new object with its own directory and an empty Caught. SetUp points global
// engine settings at them, and TearDown must undo that before they are destroyed.
class LuaFilter : public Document {
 protected:
  void SetUp() override {
    Document::SetUp();
    makeCurrent(1);
    // The 8-bit values go into the high byte of 16-bit channels. Pixel (10, 4) gets 40 << 8, 20 <<
    // 8 and 14 << 8. Neighbouring pixels differ, so a moved or altered pixel shows.
    for (int32_t y = 0; y < H; ++y)
      for (int32_t x = 0; x < W; ++x)
        setPx(1, x, y, uint16_t((x * 4) << 8), uint16_t((y * 5) << 8), uint16_t(((x + y) & 255) << 8), 0xFF00);
    allocateWorkBuffer(WorkBuffer::Source32);
    allocateWorkBuffer(WorkBuffer::Dest32);
    MUR_SetMessageBoxCallback(catchBox, &caught);
    MUR_SetDebugOutputCallback(catchDebug, &caught);
    MUR_SetLuaFilterLimits(50, 60, 64);
    // The process id and test name keep tests running in parallel out of each other's directories.
    dir = std::filesystem::temp_directory_path() /
          ("murlib-lua-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an aborted run with the same id and name may have left.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "scripts");
    const std::string start = dir.string() + "/";
    MUR_SetStartDir(start.c_str());
    takeEscapeFlag();
  }
  void TearDown() override {
    // The engine would otherwise keep a pointer to caught after this object is gone.
    MUR_SetMessageBoxCallback(nullptr, nullptr);
    MUR_SetDebugOutputCallback(nullptr, nullptr);
    MUR_SetLuaFilterLimits(0, 0, 0);
    MUR_SetLuaFilterTrusted(0, nullptr);
    MUR_SetStartDir("");
    std::filesystem::remove_all(dir);
    Document::TearDown();
  }
  static void takeEscapeFlag();

  std::string writeScript(const std::string &code, const char *name = "filter.lua") {
    const std::string path = (dir / name).string();
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before its path is returned.
    std::ofstream(path, std::ios::binary) << code;
    return path;
  }
  // Runs the code as a script file with the given dialog values.
  void run(const std::string &code, std::vector<int32_t> a = {}) {
    // Pads missing values with zeros and drops extras, so a[13] exists.
    a.resize(14, 0);
    const std::string path = writeScript(code);
    MUR_LuaFilterRun(path.c_str(), a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11], a[12],
                     a[13]);
  }
  // What the script printed through output_debug_string.
  std::string printed(const std::string &code, std::vector<int32_t> a = {}) {
    // Clears the debug text alone; message boxes from earlier runs stay in caught.boxes.
    caught.debug.clear();
    run(code, std::move(a));
    return caught.debug;
  }
  std::vector<uint16_t> layerCopy(int32_t slot = 1) {
    const LayerSlot &s = engine().layers.slots[slot];
    // Copies stride * height values, so any padding at the row ends is compared too.
    return std::vector<uint16_t>(s.px(), s.px() + size_t(s.stride) * size_t(s.height));
  }
  std::string paintScript() {
    // If nothing was recorded the stream fails to open and the result is an empty string.
    std::ifstream in(dir / "scripts" / "luapaint.srp", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  Caught caught;
  std::filesystem::path dir;
};

// Escape may be left raised by an earlier test: read it away.
inline void LuaFilter::takeEscapeFlag() { platform::takeEscape(); }

}  // namespace mur::test
