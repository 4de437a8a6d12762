// The menu's textures, scripts and plug-ins: tiles from image scripts,
// what a script that fails to load or render leaves, and the plug-in
// entry through the trusted folders.
#include <filesystem>

#include "document/menu_fixture.h"

namespace mur::test {
namespace {

namespace fs = std::filesystem;

class Textures : public Menu {
 protected:
  std::string tile() {
    return script("tile.mis", "width, height = 4, 2\nfunction pixel(x, y) return x * 60 + 10, y * 100 + 20, 90, 255 end\n");
  }
  std::string texture() {
    return script("texture.mis",
                  "width, height = 8, 8\nfunction pixel(x, y) local v = ((x + y) % 4) * 80 return v, v, v, 255 end\n");
  }
  // Scripts that load but cannot be used: no size, too large, a render
  // that fails.
  std::vector<std::string> badScripts() {
    return {dir.file("missing.mis"), script("zero.mis", "width, height = 0, 8\nfunction pixel() return 0, 0, 0 end\n"),
            script("huge.mis", "width, height = 8, 100000\nfunction pixel() return 0, 0, 0 end\n"),
            script("fails.mis", "width, height = 8, 8\nfunction pixel() error('no') end\n")};
  }
  MenuCall call(const char *name, const std::string &path) {
    MenuCall c;
    c.name = name;
    c.path = path;
    return c;
  }
};

constexpr const char *kGroups[] = {"Material", "Nature", "Surface", "Other", "Utility"};

TEST_F(Textures, BackgroundsTileTheirScriptExactly) {
  for (const char *group : kGroups) {
    SetUp();
    const std::string name = std::string("Backgrounds ") + group;
    MenuCall c = call(name.c_str(), tile());
    c.amount[0] = 1000;  // the tile at its own size
    ASSERT_EQ(run(c), 1);
    for (int32_t y = 0; y < H; ++y)
      for (int32_t x = 0; x < W; ++x) {
        ASSERT_EQ(at(x, y, 0), (x % 4) * 60 + 10) << name;
        ASSERT_EQ(at(x, y, 1), (y % 2) * 100 + 20);
        ASSERT_EQ(at(x, y, 2), 90);
        ASSERT_EQ(at(x, y, 3), 255);
      }
  }
}

// A scale that makes the tile narrower than a pixel, or larger than any
// script image, leaves the layer alone (and finishes).
TEST_F(Textures, BackgroundsRefuseTilesBelowOnePixelOrBeyondTheCap) {
  const auto before = layer();
  for (int32_t amount : {100, 0, -500, 2000000000}) {
    MenuCall c = call("Backgrounds Nature", tile());
    c.amount[0] = amount;
    run(c);
    EXPECT_EQ(layer(), before) << amount;
  }
}

TEST_F(Textures, ScriptsThatCannotBeUsedLeaveTheLayer) {
  const auto before = layer();
  for (const std::string &bad : badScripts())
    for (const char *name : {"Backgrounds Material", "Texturize Emboss Surface", "Texturize Bump Other",
                             "Displacement Bump Utility", "Lua Filter"}) {
      MenuCall c = call(name, bad);
      c.amount[0] = 1000;
      EXPECT_EQ(run(c), 1);
      EXPECT_EQ(layer(), before) << name << " " << bad;
    }
}

TEST_F(Textures, EmbossAndBumpShadeTheLayerByTheTexture) {
  for (const char *group : kGroups) {
    for (const std::string effect : {"Texturize Emboss ", "Texturize Bump ", "Displacement Bump "}) {
      SetUp();
      maskLeftHalf();
      const auto before = layer();
      const std::string name = effect + group;
      MenuCall c = call(name.c_str(), texture());
      c.switches[5] = 1;  // the tile at amount x 0.05 of its size
      ASSERT_EQ(run(c), 1);
      EXPECT_NE(layer(), before) << name;
      EXPECT_TRUE(leftHalfSame(before)) << name;
      if (effect == "Displacement Bump ") continue;
      // Emboss changes colour only; the bump's blend has alpha locked.
      const auto after = layer();
      for (size_t i = 3; i < after.size(); i += 4) ASSERT_EQ(after[i], before[i]) << name;
    }
  }
}

TEST_F(Textures, TheLuaFilterRunsInItsSandboxWithinTheSelection) {
  maskLeftHalf();
  const auto before = layer();
  const std::string whiten = "for y = 0, height - 1 do for x = 0, width - 1 do set_rgb(x, y, 1, 1, 1) end end\n";
  EXPECT_EQ(run(call("Lua Filter", script("filter.lua", whiten))), 1);
  EXPECT_NE(layer(), before);
  EXPECT_TRUE(leftHalfSame(before));
  const auto whitened = layer();
  EXPECT_EQ(run(call("Lua Filter", script("escape.lua", "os.execute('true') set_rgb(0, 0, 0, 0, 0)\n"))), 1);
  EXPECT_EQ(layer(), whitened);  // a failing script writes nothing
}

class PlugIns : public Textures {
 protected:
  void TearDown() override {
    MUR_ClearPluginFolders();
    Textures::TearDown();
  }
  // The binary copied into a folder only its owner can change.
  std::string install(const char *binary, const std::string &stem) {
    const std::string folder = dir.file("plugins");
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms(0755));
    const std::string so = folder + "/" + stem + ".so";
    fs::copy_file(binary, so, fs::copy_options::overwrite_existing);
    fs::permissions(so, fs::perms(0755));
    return so;
  }
};

TEST_F(PlugIns, TheExamplePlugInRunsFromATrustedFolder) {
  const std::string so = install(MURLIB_EXAMPLE_PLUGIN, "grey");
  const auto before = layer();
  run(call("Adobe Compatible Plug-ins", so));
  EXPECT_EQ(layer(), before);  // the folder is not registered yet
  ASSERT_EQ(MUR_AddPluginFolder(dir.file("plugins").c_str()), 1);
  maskLeftHalf();
  run(call("Adobe Compatible Plug-ins", so));
  EXPECT_TRUE(leftHalfSame(before));
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = W / 2; x < W; ++x) {
      const int32_t r = before[(size_t(y) * W + x) * 4] >> 8, g = before[(size_t(y) * W + x) * 4 + 1] >> 8,
                    b = before[(size_t(y) * W + x) * 4 + 2] >> 8;
      ASSERT_EQ(at(x, y, 0), int32_t((77 * r + 150 * g + 29 * b) >> 8)) << x << "," << y;
      ASSERT_EQ(at(x, y, 1), at(x, y, 0));
      ASSERT_EQ(at(x, y, 2), at(x, y, 0));
    }
}

// The sample plug-in writes alpha 255 in mode 2; with switch1 1 it runs in
// mode 0 and the layer keeps its alpha, its own lock flag restored after.
TEST_F(PlugIns, Switch1KeepsTheLayersAlpha) {
  const std::string so = install(MURLIB_SAMPLE_PLUGIN, "invert");
  ASSERT_EQ(MUR_AddPluginFolder(dir.file("plugins").c_str()), 1);
  const auto before = layer();
  MenuCall c = call("Adobe Compatible Plug-ins", so);
  c.switches[0] = 1;
  run(c);
  EXPECT_EQ(engine().layers.slots[kSlot].alphaLocked, 0);
  EXPECT_EQ(at(13, 0, 3), 128);
  EXPECT_EQ(at(3, 5, 0), 255 - (before[(5 * W + 3) * 4] >> 8));
  SetUp();
  c.switches[0] = 0;
  run(c);
  EXPECT_EQ(at(13, 0, 3), 255);
}

}  // namespace
}  // namespace mur::test
