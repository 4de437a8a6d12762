// Host window and system queries: start directory, appearance, memory from
// given sources, composition under a virtual X server, system events.
#include <gtest/gtest.h>

#include <signal.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "io/system_queries.h"
#include "murlib.h"
#include "support/engine_fixture.h"
#include "support/xvfb.h"

namespace mur::test {
namespace {

// Checks values the host sets and reads back, memory figures, the display-changed flag, the system
// folder and the detection of a compositing manager. Memory arithmetic is tested twice: on texts
// handed straight to memoryFigure(), then through the exports with files put in place of the
// system's own. Settings last for the whole process, so tests that change the appearance or the
// files put them back before they end. The composition test starts its own X server and manager
// and polls for the answer.
TEST(SystemQueries, StartDirectoryKeepsTheOldValueForATooLongPath) {
  const std::string fits(1023, 'a'), tooLong(1024, 'b');
  MUR_SetStartDir(fits.c_str());
  EXPECT_EQ(startDirectory(), fits);
  // 1024 characters are one too many, so the earlier path stays whole instead of being cut. Null
  // changes nothing either, while an empty string below does clear it.
  MUR_SetStartDir(tooLong.c_str());
  MUR_SetStartDir(nullptr);
  EXPECT_EQ(startDirectory(), fits);
  MUR_SetStartDir("");
  EXPECT_STREQ(startDirectory(), "");
}

TEST(SystemQueries, AppearanceDefaultsAndOverrides) {
  EXPECT_EQ(MUR_GetWindowBackgroundColor(), 0x00F0F0F0);
  EXPECT_EQ(MUR_GetWindowTextColor(), 0);
  EXPECT_EQ(MUR_GetWindowCaptionSize(), 23);
  EXPECT_EQ(MUR_GetWindowSmallCaptionSize(), 17);
  EXPECT_EQ(MUR_GetWindowFixedFrameSize(), 3);
  // A -1 leaves that value alone: the text colour stays 0 and the small caption 17.
  MUR_SetWindowAppearance(0x00102030, -1, 30, -1, 4);
  EXPECT_EQ(MUR_GetWindowBackgroundColor(), 0x00102030);
  EXPECT_EQ(MUR_GetWindowTextColor(), 0);
  EXPECT_EQ(MUR_GetWindowCaptionSize(), 30);
  EXPECT_EQ(MUR_GetWindowSmallCaptionSize(), 17);
  EXPECT_EQ(MUR_GetWindowFixedFrameSize(), 4);
  // Puts the defaults back, as the values are global and the checks at the top rely on them.
  MUR_SetWindowAppearance(0x00F0F0F0, 0, 23, 17, 3);
}

const char kMeminfo[] =
    "MemTotal:        8388608 kB\n"
    "MemFree:          100000 kB\n"
    "MemAvailable:    3145728 kB\n"
    "SwapFree:        1048576 kB\n"
    "CommitLimit:     6291456 kB\n"
    "Committed_AS:    2097152 kB\n";

TEST(SystemQueries, MemoryFiguresFromTheirSources) {
  MemorySources s;
  s.totalRamBytes = uint64_t(8) << 30;
  s.meminfo = kMeminfo;
  // VmPeak comes first with another number, so the field has to be found by name; tabs and spaces
  // before the figure are skipped.
  s.status = "Name:\tx\nVmPeak:\t  9999 kB\nVmSize:\t 1048576 kB\n";
  s.addressSpaceBytes = uint64_t(1) << 47;
  EXPECT_EQ(memoryFigure(MemoryFigure::TotalPhysical, s), 8192);
  // Figures are in megabytes: 3145728 kB / 1024 is 3072.
  EXPECT_EQ(memoryFigure(MemoryFigure::AvailablePhysical, s), 3072);
  EXPECT_EQ(memoryFigure(MemoryFigure::TotalPaging, s), 6144);
  // The commit limit less what is committed: 6291456 - 2097152 = 4194304 kB, or 4096 MB.
  EXPECT_EQ(memoryFigure(MemoryFigure::AvailablePaging, s), 4096);
  EXPECT_EQ(memoryFigure(MemoryFigure::TotalVirtual, s), 134217728);
  // 2^47 bytes are 134217728 MB, and the 1048576 kB in use take off 1024.
  EXPECT_EQ(memoryFigure(MemoryFigure::AvailableVirtual, s), 134217728 - 1024);
}

TEST(SystemQueries, NegativeDifferencesAndMissingFieldsGiveZero) {
  MemorySources s;
  // 1000 - 5000 would be negative, or huge if unsigned; the answer must be 0. The same goes for 4
  // GB used of a 1 GB address space below.
  s.meminfo = "CommitLimit: 1000 kB\nCommitted_AS: 5000 kB\n";
  s.status = "VmSize: 4194304 kB\n";
  s.addressSpaceBytes = uint64_t(1) << 30;
  EXPECT_EQ(memoryFigure(MemoryFigure::AvailablePaging, s), 0);
  EXPECT_EQ(memoryFigure(MemoryFigure::AvailableVirtual, s), 0);
  EXPECT_EQ(memoryFigure(MemoryFigure::AvailablePhysical, s), 0);
}

TEST(SystemQueries, MemoryExportsReadTheInjectedFiles) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("murlib-mem-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "meminfo") << kMeminfo;
  std::ofstream(dir / "status") << "VmSize:  2048 kB\n";
  system_seam::setProcFiles((dir / "meminfo").c_str(), (dir / "status").c_str());
  EXPECT_EQ(MUR_GetAvailPhyMemory(), 3072);
  EXPECT_EQ(MUR_GetTotalPgMemory(), 6144);
  EXPECT_EQ(MUR_GetAvailPgMemory(), 4096);
  EXPECT_EQ(MUR_GetAvailVirMemory(), MUR_GetTotalVirMemory() - 2);
  // With no status file the used part is unknown, and the answer is 0, not the whole address
  // space.
  system_seam::setProcFiles((dir / "absent").c_str(), (dir / "absent").c_str());
  EXPECT_EQ(MUR_GetAvailPhyMemory(), 0);
  EXPECT_EQ(MUR_GetAvailVirMemory(), 0);
  // Null paths end the replacement, so the checks after this read the machine's real figures.
  system_seam::setProcFiles(nullptr, nullptr);
  std::filesystem::remove_all(dir);
  EXPECT_GT(MUR_GetTotalPhyMemory(), 0);
  EXPECT_GE(MUR_GetTotalPhyMemory(), MUR_GetAvailPhyMemory());
  EXPECT_GT(MUR_GetAvailVirMemory(), 0);
}

TEST(SystemQueries, SystemEventsSetTheDisplayChangedFlag) {
  const struct {
    int32_t message, wParam, changed;
  } cases[] = {
      {0x1A, 0, 1}, {0x54, 5, 1}, {0x7E, 32, 1},  {0x1C, 1, 1}, {0x1C, 0, 0},
      {0x218, 7, 1}, {0x218, 4, 0}, {0x218, 18, 0}, {0x10, 0, 0},
  };
  // Reading the flag also clears it, so this drops anything left from before.
  MUR_IsDisplayChanged();
  for (const auto &c : cases) {
    // The message alone does not decide: 0x1C sets the flag with 1 but not with 0, and 0x218 with
    // 7 but not with 4 or 18.
    MUR_NotifySystemEvent(c.message, c.wParam);
    EXPECT_EQ(MUR_IsDisplayChanged(), c.changed) << std::hex << c.message << " " << c.wParam;
    EXPECT_EQ(MUR_IsDisplayChanged(), 0);
  }
}

TEST(SystemQueries, SystemFolder) {
  const char *dir = MUR_GetDirInfo();
  EXPECT_STREQ(dir, "/usr/share");
  EXPECT_LT(std::strlen(dir), 260u);
  EXPECT_TRUE(std::filesystem::is_directory(dir));
}

// A child process, ended (by its id) with the scope.
struct Child {
  pid_t pid = -1;
  explicit Child(std::initializer_list<const char *> argv) {
    std::vector<char *> args;
    for (const char *a : argv) args.push_back(const_cast<char *>(a));
    args.push_back(nullptr);
    pid = fork();
    if (pid == 0) {
      const int null = ::open("/dev/null", O_WRONLY);
      dup2(null, 1);
      dup2(null, 2);
      execvp(args[0], args.data());
      // Reached only if execvp fails. _exit skips the exit handlers and stdio buffers copied from
      // the test process, which would otherwise run or be written twice.
      _exit(127);
    }
  }
  ~Child() {
    // After a failed fork pid is -1, and kill(-1) would signal every process the user may signal.
    if (pid > 0) {
      kill(pid, SIGTERM);
      // Waits until the child is gone, so no zombie is left and its X connection is closed.
      waitpid(pid, nullptr, 0);
    }
  }
};

bool onPath(const char *tool) {
  const std::string cmd = std::string("command -v ") + tool + " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

// Polls until the query gives the wanted answer; generous, for loaded machines.
bool becomes(int32_t wanted) {
  // 600 tries 50 ms apart, so about 30 seconds before giving up.
  for (int i = 0; i < 600; ++i) {
    if (MUR_IsCompositionEnabled() == wanted) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

TEST(SystemQueries, CompositionIsAManagerOwningTheScreenSelection) {
  {
    const DisplayVariable none(nullptr);
    EXPECT_EQ(MUR_IsCompositionEnabled(), 0);
  }
  if (!onPath("Xvfb") || !onPath("xcompmgr")) GTEST_SKIP() << "Xvfb or xcompmgr missing (scripts/bootstrap)";
  const Xvfb server(320, 240, 24);
  ASSERT_FALSE(server.display().empty());
  const DisplayVariable display(server.display().c_str());
  // A running server is not enough: without a manager nobody owns the selection.
  EXPECT_EQ(MUR_IsCompositionEnabled(), 0);
  {
    Child manager({"xcompmgr", "-d", server.display().c_str()});
    EXPECT_TRUE(becomes(1));
  }
  // The manager ended with its scope, and the server drops a selection once its owner's connection
  // closes; polling allows for the delay.
  EXPECT_TRUE(becomes(0));
}

}  // namespace
}  // namespace mur::test
