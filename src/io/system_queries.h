// Small services for the host: the start directory, window appearance,
// memory figures, desktop composition, display changes and the system folder.
#pragma once

#include <cstddef>
#include <cstdint>

namespace mur {

constexpr size_t kStartDirSize = 1024;
constexpr size_t kDirInfoSize = 260;

// Stored when shorter than kStartDirSize characters; otherwise (or null) the
// old value stays. Empty at start.
void setStartDirectory(const char *path) noexcept;
const char *startDirectory() noexcept;

// Window appearance: there are no system colours or metrics on Linux, so
// these are fixed values the host may replace.
struct Appearance {
  int32_t background = 0x00F0F0F0;  // button face, 0x00BBGGRR
  int32_t text = 0x00000000;        // button text
  int32_t caption = 23;             // caption height in pixels
  int32_t smallCaption = 17;
  int32_t fixedFrame = 3;           // dialog frame height
};
const Appearance &appearance() noexcept;
// Each value of 0 or more replaces the current one; a negative one keeps it.
void setAppearance(const Appearance &values) noexcept;

enum class MemoryFigure { TotalPhysical, AvailablePhysical, TotalPaging, AvailablePaging, TotalVirtual, AvailableVirtual };

// What the figures are computed from.
struct MemorySources {
  uint64_t totalRamBytes = 0;      // sysinfo
  const char *meminfo = "";        // the text of /proc/meminfo
  const char *status = "";         // the text of /proc/self/status
  uint64_t addressSpaceBytes = 0;  // the process's address-space limit
};

// Whole megabytes, kept to 32 bits:
//   physical total   sysinfo's total RAM
//   physical free    MemAvailable
//   paging total     CommitLimit (what the kernel lets the system commit)
//   paging free      CommitLimit - Committed_AS
//   virtual total    the address-space limit (RLIMIT_AS, else the 47-bit
//                    user address space of x86-64)
//   virtual free     that limit - VmSize
// A difference below 0, or a figure that cannot be read, gives 0.
int32_t memoryFigure(MemoryFigure which, const MemorySources &sources) noexcept;
// The same from the running system.
int32_t memoryFigure(MemoryFigure which) noexcept;

// 1 when a compositing manager owns _NET_WM_CM_S<screen> on the X display
// named by DISPLAY; 0 without one or without a display.
int32_t isCompositionEnabled() noexcept;

// The flag's rule for a system event (the window-message numbers): settings,
// user and display changes always set it, activation only when the
// application is activated (wParam 1), power events only on resume (wParam 7).
void notifySystemEvent(int32_t message, int32_t wParam) noexcept;

// The system folder, a fixed path, in an engine-owned buffer.
const char *systemFolder() noexcept;

namespace system_seam {
// Reads these files in place of /proc/meminfo and /proc/self/status; null
// restores the real ones.
void setProcFiles(const char *meminfo, const char *status) noexcept;
}  // namespace system_seam

}  // namespace mur
