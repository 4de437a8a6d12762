// Filter plug-ins: listed from their manifests, run only from trusted
// folders, the sample plug-ins built beside the tests.
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "core/last_error.h"
#include "io/plugins.h"
#include "support/codec_files.h"
#include "support/engine_fixture.h"

namespace mur::test {
namespace {

namespace fs = std::filesystem;

// Checks how plug-ins are listed and run, using copies of a built sample library in a scratch
// folder. The fixture empties the trusted folders around each test, and install() lays down a
// binary and, if wanted, its manifest. A test makes a folder trusted first, then either scans it
// and takes descriptions one by one until an empty string comes back, or runs a plug-in on a small
// picture through runOn(). Trusted folders and the list of names outlive a single call, so
// teardown drains both.
class Plugins : public FreshEngine {
 protected:
  void SetUp() override {
    FreshEngine::SetUp();
    MUR_ClearPluginFolders();
    fs::create_directory(folder);
    // create_directory leaves the mode to the umask. Under umask 002 the folder would be
    // group-writable, and MUR_AddPluginFolder refuses such a folder.
    fs::permissions(folder, fs::perms(0755));
  }
  void TearDown() override {
    // Takes off whatever names the test left; the empty string at the end of the list has a zero
    // first byte, which stops the loop.
    while (*MUR_PhotoshopPluginNextName()) {
    }
    MUR_ClearPluginFolders();
    FreshEngine::TearDown();
  }
  // The plug-in binary as stem.so, with a manifest unless manifest is null.
  std::string install(const std::string &stem, const char *manifest = "abi=1\ncategory=Filters\nname=Invert\n",
                      const char *binary = MURLIB_SAMPLE_PLUGIN, const std::string &in = "") {
    const std::string where = in.empty() ? folder : in;
    const std::string so = where + "/" + stem + ".so";
    fs::copy_file(binary, so, fs::copy_options::overwrite_existing);
    // Only the owner may write. Tests that want a looser mode must change it after install(),
    // which sets it anew.
    fs::permissions(so, fs::perms(0755));
    if (manifest) {
      writeBytes(where + "/" + stem + ".manifest", Bytes(manifest, manifest + std::strlen(manifest)));
      fs::permissions(where + "/" + stem + ".manifest", fs::perms(0644));
    }
    return so;
  }
  // Listed descriptions carry the canonical path, so expected texts need it too, for instance when
  // the temporary folder is reached through a link. The file must exist, or canonical throws.
  static std::string real(const std::string &path) { return fs::canonical(path).string(); }
  // Runs the plug-in on a 3 x 2 picture; its result, the output in out.
  static int32_t runOn(const std::string &path, int32_t mode, Bytes &out) {
    Bytes in(3 * 2 * 4);
    // Gives 0, 10, 20 up to 230 for the 24 bytes: all different and none wrapping, so a swapped
    // channel or pixel shows.
    for (size_t i = 0; i < in.size(); ++i) in[i] = uint8_t(i * 10);
    out.assign(in.size(), 0);
    // The last field is the row length in pixels, not bytes; the sample multiplies it by 4 itself.
    MurPluginImage input{3, 2, in.data(), 3}, output{3, 2, out.data(), 3};
    // The callbacks are null here, yet the sample calls abortProc and progressProc without a
    // check, so run() has to give the plug-in callable ones.
    return plugins::run(path.c_str(), &input, &output, mode, nullptr, nullptr, nullptr);
  }
  ScratchDir dir;
  // Built from dir, so it must stay declared after it: members are initialised in order of
  // declaration.
  const std::string folder = dir.file("plugins");
};

TEST_F(Plugins, TheSamplePluginIsListedAndRun) {
  const std::string so = install("invert");
  ASSERT_EQ(MUR_AddPluginFolder(folder.c_str()), 1);
  EXPECT_EQ(MUR_PhotoshopPluginScan(folder.c_str()), 1);
  EXPECT_EQ(std::string(MUR_PhotoshopPluginNextName()), "Filters :: Invert :: " + real(so));
  EXPECT_STREQ(MUR_PhotoshopPluginNextName(), "");
  Bytes out;
  ASSERT_EQ(runOn(so, 0, out), 0);
  // Colour is inverted and alpha kept: byte 4 goes from 40 to 215, while byte 3 stays 30.
  for (size_t i = 0; i < out.size(); ++i) EXPECT_EQ(out[i], i % 4 == 3 ? uint8_t(i * 10) : uint8_t(255 - i * 10)) << i;
  ASSERT_EQ(runOn(so, 2, out), 0);
  // Mode 2 overwrites alpha, so the 30 that mode 0 kept becomes 255.
  EXPECT_EQ(out[3], 255);
}

// The last one listed comes off first; scans add up.
TEST_F(Plugins, TheListIsLastInFirstOut) {
  install("a", "abi=1\ncategory=Blur\nname=A\n");
  install("b", "abi=1\ncategory=Blur\nname=B\n");
  ASSERT_EQ(MUR_AddPluginFolder(folder.c_str()), 1);
  EXPECT_EQ(MUR_PhotoshopPluginScan(folder.c_str()), 2);
  EXPECT_EQ(MUR_PhotoshopPluginScan(folder.c_str()), 2);
  // Two scans leave A, B, A, B, taken from the back. Ten characters cover "Blur :: A " and stop
  // before the path.
  for (const char *name : {"B", "A", "B", "A"})
    EXPECT_EQ(std::string(MUR_PhotoshopPluginNextName()).substr(0, 10), std::string("Blur :: ") + name + " ");
  EXPECT_STREQ(MUR_PhotoshopPluginNextName(), "");
}

TEST_F(Plugins, NothingOutsideATrustedFolderIsListedOrRun) {
  const std::string so = install("invert");
  EXPECT_EQ(MUR_PhotoshopPluginScan(folder.c_str()), 0);
  Bytes out;
  EXPECT_EQ(runOn(so, 0, out), -1);
  ASSERT_EQ(MUR_AddPluginFolder(dir.file("plugins/sub").c_str()), 0);  // no such folder
  fs::create_directory(dir.file("other"));
  ASSERT_EQ(MUR_AddPluginFolder(dir.file("other").c_str()), 1);
  // Trusting one folder does nothing for its neighbour: the plug-in lies in plugins, and only
  // other was added.
  EXPECT_EQ(MUR_PhotoshopPluginScan(folder.c_str()), 0);
  EXPECT_EQ(runOn(so, 0, out), -1);
  MUR_ClearPluginFolders();
  // A folder others can write to is not trusted.
  fs::permissions(folder, fs::perms(0777));
  EXPECT_EQ(MUR_AddPluginFolder(folder.c_str()), 0);
  // Write access for the group alone is enough to refuse the folder; the case before had it for
  // everyone.
  fs::permissions(folder, fs::perms(0775));
  EXPECT_EQ(MUR_AddPluginFolder(folder.c_str()), 0);
}

// Files others could change, links, other interfaces and bad manifests.
TEST_F(Plugins, UntrustworthyPluginsAreRefused) {
  const std::string good = install("good");
  const std::string groupWritable = install("group");
  fs::permissions(groupWritable, fs::perms(0775));
  const std::string worldWritable = install("world");
  fs::permissions(worldWritable, fs::perms(0757));
  fs::create_symlink(good, folder + "/link.so");
  writeBytes(folder + "/link.manifest", Bytes{'a', 'b', 'i', '=', '1', '\n'});
  fs::create_directory(dir.file("outside"));
  const std::string outside = install("outside", nullptr, MURLIB_SAMPLE_PLUGIN, dir.file("outside"));
  // The link lies in the trusted folder but its target does not, so judging by the link's own
  // place would let it through.
  fs::create_symlink(outside, folder + "/escape.so");
  const std::string wrongAbi = install("wrongabi", "abi=1\ncategory=Filters\nname=Old\n", MURLIB_SAMPLE_PLUGIN_WRONG_ABI);
  install("futureabi", "abi=2\ncategory=Filters\nname=Future\n");
  install("nomanifest", nullptr);
  // The tab inside the category is a control character, which keeps this manifest off the list.
  install("controls", "abi=1\ncategory=Fil\tters\nname=Invert\n");
  install("noname", "abi=1\ncategory=Filters\n");
  const std::string writableManifest = install("loosemanifest");
  fs::permissions(folder + "/loosemanifest.manifest", fs::perms(0666));
  ASSERT_EQ(MUR_AddPluginFolder(folder.c_str()), 1);

  // Listed: good, and wrongabi (listing does not load it).
  EXPECT_EQ(MUR_PhotoshopPluginScan(folder.c_str()), 2);
  // Names come off in reverse, so wrongabi, listed after good, is first.
  EXPECT_EQ(std::string(MUR_PhotoshopPluginNextName()), "Filters :: Old :: " + real(wrongAbi));
  EXPECT_EQ(std::string(MUR_PhotoshopPluginNextName()), "Filters :: Invert :: " + real(good));
  EXPECT_STREQ(MUR_PhotoshopPluginNextName(), "");

  Bytes out;
  EXPECT_EQ(runOn(good, 0, out), 0);
  EXPECT_EQ(runOn(writableManifest, 0, out), 0);  // running needs no manifest
  for (const std::string &refused :
       {groupWritable, worldWritable, folder + "/link.so", folder + "/escape.so", outside, wrongAbi,
        folder + "/missing.so"})
    EXPECT_EQ(runOn(refused, 0, out), -1) << refused;
}

TEST_F(Plugins, BadImagesAreNotHandedToAPlugin) {
  const std::string so = install("invert");
  ASSERT_EQ(MUR_AddPluginFolder(folder.c_str()), 1);
  Bytes px(16);
  // px holds exactly 2 x 2 pixels of 4 bytes. Each other image breaks one rule: a size unlike the
  // input's, no pixels, or rows of 1 pixel for a width of 2.
  MurPluginImage ok{2, 2, px.data(), 2}, bigger{2, 3, px.data(), 2}, noPixels{2, 2, nullptr, 2},
      shortRows{2, 2, px.data(), 1};
  // Input and output may be the same image; the sample reads each byte before it writes it.
  EXPECT_EQ(plugins::run(so.c_str(), &ok, &ok, 0, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(plugins::run(so.c_str(), &ok, &bigger, 0, nullptr, nullptr, nullptr), -1);
  EXPECT_EQ(plugins::run(so.c_str(), &noPixels, &ok, 0, nullptr, nullptr, nullptr), -1);
  EXPECT_EQ(plugins::run(so.c_str(), &ok, &shortRows, 0, nullptr, nullptr, nullptr), -1);
  EXPECT_EQ(plugins::run(so.c_str(), nullptr, &ok, 0, nullptr, nullptr, nullptr), -1);
}

// A description longer than its buffer is cut, whole characters only.
TEST_F(Plugins, ALongDescriptionIsCutAtACharacter) {
  std::string deep = folder, accents;
  for (int i = 0; i < 100; ++i) accents += "\xc3\xa9";  // 100 e-acutes, 200 bytes
  for (int level = 0; level < 4; ++level) {
    // Each level adds 201 bytes, its name staying under the usual limit of 255 for one path
    // component. Four levels give 804 bytes, and category, name and separators another 518, well
    // past 1023.
    deep += "/" + accents;
    fs::create_directory(deep);
    fs::permissions(deep, fs::perms(0755));
  }
  const std::string category(255, 'c'), name(255, 'n');
  install("long", ("abi=1\ncategory=" + category + "\nname=" + name + "\n").c_str(), MURLIB_SAMPLE_PLUGIN, deep);
  ASSERT_EQ(MUR_AddPluginFolder(folder.c_str()), 1);
  // Only the top folder was added, so this also shows that trust reaches down to folders inside
  // it.
  ASSERT_EQ(MUR_PhotoshopPluginScan(deep.c_str()), 1);
  const std::string text = MUR_PhotoshopPluginNextName();
  const std::string whole = category + " :: " + name + " :: " + real(deep + "/long.so");
  ASSERT_GT(whole.size(), 1023u);
  EXPECT_LE(text.size(), 1023u);
  // The cut falls at 1023 bytes, or at 1022 when byte 1023 would be the first half of a two-byte
  // character.
  EXPECT_GE(text.size(), 1022u);
  EXPECT_EQ(whole.compare(0, text.size(), text), 0);
  EXPECT_NE(static_cast<unsigned char>(text.back()), 0xc3);  // never half a character
}

// A failure while listing keeps what was listed before it.
TEST_F(Plugins, AFailedCopyKeepsTheListSoFar) {
  install("a", "abi=1\ncategory=Blur\nname=A\n");
  install("b", "abi=1\ncategory=Blur\nname=B\n");
  ASSERT_EQ(MUR_AddPluginFolder(folder.c_str()), 1);
  setLastError("");
  alloc_seam::failAllocation(3);  // an entry and its texts each, so the second entry's first
  EXPECT_EQ(MUR_PhotoshopPluginScan(folder.c_str()), 1);
  // Turns the failure off before the checks below allocate anything.
  alloc_seam::failAllocation(0);
  EXPECT_STREQ(MUR_GetLastError(), "PhotoshopPluginScan_cb Excpt");
  EXPECT_EQ(std::string(MUR_PhotoshopPluginNextName()).substr(0, 10), "Blur :: A ");
  EXPECT_STREQ(MUR_PhotoshopPluginNextName(), "");
}

}  // namespace
}  // namespace mur::test
