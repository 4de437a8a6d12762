// The small document the hardening tables and the exports fuzzer call every
// export on: every kind of layer, the mask on, the paint layer, the blend
// buffer, the four work buffers, the staging image, an image brush, a
// clipboard picture and an undo history; the files the file exports read.
// No test framework here: the fuzzer includes it too.
#pragma once

#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "murlib.h"
#include "platform/clipboard_store.h"
#include "core/alloc.h"
#include "core/engine_state.h"
#include "outside/image_source.h"

namespace mur::hardening {

constexpr int32_t kW = 24, kH = 16, kBrush = 16;
constexpr int32_t kPic = 8;  // side of the pictures in the scratch files

enum Slot : int32_t { kTrace = 0, kBackground = 1, kNormal = 2, kLocked = 3, kLayerMask = 4, kTexture = 5 };

// A folder of scratch files, removed at exit.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "murlib-hard-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder &) = delete;
  ScratchFolder &operator=(const ScratchFolder &) = delete;
  std::string file(const std::string &name) const { return (path_ / name).string(); }
  void write(const std::string &name, const std::string &text) const {
    std::ofstream(file(name), std::ios::binary) << text;
  }

 private:
  std::filesystem::path path_;
};

// The engine as it is at library load.
inline void freshEngine() {
  alloc_seam::failAllocation(0);
  source_seam::setReader(nullptr);
  source_seam::setRotation(nullptr);
  g_engine = EngineState{};
}

// The files some exports read, written once for the whole program.
struct Files {
  ScratchFolder dir;
  std::string png, strip, bmp, script, lua, outPng, outBmp, outJpg, pdf, avi;
  Files() {
    png = dir.file("pic.png"), strip = dir.file("strip.png"), bmp = dir.file("pic.bmp");
    script = dir.file("shape.isl"), outPng = dir.file("out.png"), outBmp = dir.file("out.bmp");
    outJpg = dir.file("out.jpg"), pdf = dir.file("out.pdf"), avi = dir.file("out.avi");
    std::vector<uint8_t> rgba(size_t(2 * kPic) * kPic * 4);
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = uint8_t(i * 37 + (i % 4 == 3 ? 200 : 0));
    std::vector<uint8_t> rgb(size_t(kPic) * kPic * 3, 0x60);
    MUR_WriteToFileRGBA32(rgba.data(), kPic, kPic, png.c_str(), ".png", 96);
    MUR_WriteToFileRGBA32(rgba.data(), 2 * kPic, kPic, strip.c_str(), ".png", 96);
    MUR_WriteToFileRGB24(rgb.data(), kPic, kPic, bmp.c_str(), ".bmp", 96);
    const char *isl = "width = 8\nheight = 8\nfunction pixel(x, y) return x * 30, y * 30, 128, 255 end\n";
    dir.write("shape.isl", isl);
    lua = dir.file("filter.lua");
    dir.write("filter.lua", "for y = 0, height - 1 do for x = 0, width - 1 do\n"
                            "  local r, g, b = get_rgb(x, y) set_rgb(x, y, b, g, r) end end\n"
                            "progress(0.5) merge(MERGE_MULTIPLY, 0.5)\n");
    // Scanning sees SANE's test backend only (no network probing); the tests
    // pin it so that its own leaks keep the name tests/lsan.supp matches.
#ifdef MURLIB_SANE_TEST_BACKEND
    static void *pinned = dlopen(MURLIB_SANE_TEST_BACKEND, RTLD_NOW | RTLD_NODELETE);
    (void)pinned;
#endif
    dir.write("dll.conf", "test\n");
    setenv("SANE_CONFIG_DIR", dir.file("").c_str(), 1);
  }
  static const Files &get() {
    static const Files files;
    return files;
  }
};

// Host buffers big enough for any document-sized image of the rich document.
struct HostBuffers {
  std::vector<uint8_t> rgba32 = std::vector<uint8_t>(size_t(kW) * kH * 4, 0x80);
  std::vector<uint8_t> rgb24 = std::vector<uint8_t>(size_t(kW) * kH * 3, 0x40);
  std::vector<uint8_t> rgba64 = std::vector<uint8_t>(size_t(kW) * kH * 8, 0x70);
  std::vector<uint8_t> flood = std::vector<uint8_t>(size_t(kW) * kH, 1);
  std::vector<uint8_t> stream = std::vector<uint8_t>(size_t(kW) * kH * 8 + 64, 0);
};

inline std::vector<uint8_t> gradientRgba(int32_t w, int32_t h) {
  std::vector<uint8_t> px(size_t(w) * h * 4);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      uint8_t *p = &px[(size_t(y) * w + x) * 4];
      p[0] = uint8_t(x * 10), p[1] = uint8_t(y * 15), p[2] = uint8_t(x * y), p[3] = uint8_t(x < w / 2 ? 255 : 120);
    }
  return px;
}

// A pen that always has three packets queued.
struct FakeTablet {
  static int32_t axis(void *, int32_t *lo, int32_t *hi) { return *lo = 0, *hi = 1023, 1; }
  static int32_t open(void *, void *, int32_t) { return 1; }
  static int32_t packets(void *, MUR_TabletPacket *out, int32_t max) {
    const int32_t n = max < 3 ? max : 3;
    for (int32_t i = 0; out && i < n; ++i) out[i] = {i == 2 ? 0x10u : 0u, 10 + i, 20 + i, 300u * uint32_t(i + 1)};
    return n;
  }
  static void close(void *) {}
  static int32_t origin(void *, void *, int32_t *x, int32_t *y) { return *x = 5, *y = 7, 1; }
  static const MUR_TabletDriver *driver() {
    static const MUR_TabletDriver d{nullptr, axis, open, packets, close, origin};
    return &d;
  }
};

// Every kind of layer and buffer, current layer the normal one, its changes
// recorded twice in the history.
inline void resetProcessState() {
  MUR_CloseAVI();
  MUR_SetAVICodec(nullptr);
  MUR_I2PDF_Reset();
  MUR_ClearPluginFolders();
  while (*MUR_PhotoshopPluginNextName()) {
  }
  MUR_SetFontChooser(nullptr, nullptr);
  MUR_SetFontRecord(nullptr);
  MUR_SetProgressCallback(nullptr, nullptr);
  MUR_SetThreadCount(0);
  MUR_TwainSetSourceName(nullptr);
  MUR_TwainSetOption(nullptr, nullptr);
  platform::setClipboardHost(nullptr);
  platform::emptyClipboard();
}

inline void buildRichDocument() {
  const Files &files = Files::get();
  resetProcessState();
  MUR_CreateImage(nullptr, kW, kH, kBrush, 0);
  const auto px = gradientRgba(kW, kH);
  for (int32_t slot = kTrace; slot <= kTexture; ++slot) MUR_CreateLayer(slot, kW, kH);
  for (int32_t slot : {kTrace, kNormal, kLocked, kLayerMask, kTexture})
    MUR_LoadRGBA32Layer(px.data(), kW * 4, slot, 0, 0, kW, kH, 0);
  MUR_SetLayerOptions(kNormal, 1, 0, 80, "Multiply");
  MUR_SetLayerOptions(kLocked, 1, 1, 100, "Normal");
  MUR_SetLayerOptions(kLayerMask, 1, 0, 100, "Layer Mask");
  MUR_SetLayerOptions(kTexture, 1, 0, 100, "Texturize3");
  MUR_CreateTexture(kTexture);
  MUR_SetUndoLevels(20);
  MUR_SetLayer(kNormal);
  MUR_SetRandomSeed(5);
  MUR_SetTool(1.0f, 2, 120, 160, 200, 10, 4, 100, 40, 1, 0, 0, 0, "", "", 0);
  MUR_SetSize(kBrush);
  MUR_SetColor(200, 60, 30);
  MUR_SetAlpha(80);
  MUR_SetDensity(256);
  MUR_IPLMaskEllipse(2, 2, kW - 3, kH - 3, 100);
  MUR_EnableMask(1);
  MUR_CreatePaintLayer(90, "Normal");
  MUR_DrawDabGrit(8, 8, 0xC000, 0x4000, 0x2000);
  MUR_CopyBlendBufferSurface(10, 8, 128, 0);
  MUR_SaveUndoBuffer(1, 1);
  MUR_MergePaintLayer(kNormal);
  MUR_IPLRectangle(10, 200, 10, 3, 3, 12, 9, 70);
  MUR_SaveUndoBuffer(1, 1);
  MUR_IPLAllocSrcBuffer32();
  MUR_IPLAllocDstBuffer32();
  MUR_IPLAllocSrcBuffer24();
  MUR_IPLAllocDstBuffer24();
  MUR_ToClipboardRect(0, 0, kPic, kPic);
  MUR_ReadFromFile(files.png.c_str());
  MUR_LoadImageBrushFromRGBA32(px.data(), kBrush, kBrush);
  MUR_SetTabletDriver(FakeTablet::driver());
  MUR_InitTablet(nullptr);
  MUR_ReadTabletPackets();
  MUR_SetViewSize(kW, kH);
  MUR_SetScale(1, 1.0f);
  MUR_SetLastError("");
}

}  // namespace mur::hardening
