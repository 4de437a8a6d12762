#include "lua_fuzz_entries.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "murlib.h"

namespace murfuzz {
namespace {

constexpr int kW = 12, kH = 9;

void check(bool ok) {
  if (!ok) abort();
}

void quietBox(void *, const char *, const char *) {}

}  // namespace

// The script reaches the runtime as a file (an in-memory one), as hosts
// hand over paths; it runs with a small budget on a small document, and the
// document's pixels stay readable whatever the script did.
int luaFilterLoad(const uint8_t *data, size_t size) {
  const int fd = memfd_create("filter.lua", 0);
  if (fd < 0) return 0;
  if (size && write(fd, data, size) != ssize_t(size)) {
    close(fd);
    return 0;
  }
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  MUR_SetMessageBoxCallback(quietBox, nullptr);
  MUR_SetLuaFilterLimits(2, 2, 16);  // 2 M instructions, 2 s, 16 MB
  MUR_CreateImage(nullptr, kW, kH, 32, 0);
  MUR_CreateLayer(1, kW, kH);
  MUR_SetLayer(1);
  MUR_IPLAllocSrcBuffer32();
  MUR_IPLAllocDstBuffer32();
  MUR_LuaFilterRun(path.c_str(), 500, 500, 500, 500, 500, 500, 0, 1, 1, 0, 0, 0, 0, 0);
  std::vector<uint8_t> pixels(size_t(kW) * kH * 4);
  MUR_GetRGBA32Layer(pixels.data(), kW * 4, 1);
  check(MUR_GetLastError() != nullptr);
  MUR_DeleteImage();
  MUR_SetLuaFilterLimits(0, 0, 0);
  MUR_SetMessageBoxCallback(nullptr, nullptr);
  close(fd);
  return 0;
}

}  // namespace murfuzz
