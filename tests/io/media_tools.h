// The command-line tools the media tests check files with. scripts/bootstrap
// installs them; a missing one fails the test that needs it, by name.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/codec_files.h"

namespace mur::test {

inline ::testing::AssertionResult toolInstalled(const char *tool, const char *package) {
  if (haveTool(tool)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << tool << " is missing: run scripts/bootstrap (Debian package " << package
                                       << ")";
}

// The command's output; the test fails when it exits non-zero.
inline std::string outputOf(const std::string &command) {
  std::string out;
  const int status = run(command, &out);
  EXPECT_EQ(status, 0) << command << "\n" << out;
  return out;
}

// A binary PPM (P6, maxval 255) as width, height and RGB bytes.
struct Ppm {
  int width = 0, height = 0;
  Bytes rgb;
  const uint8_t *at(int x, int y) const { return &rgb[(size_t(y) * width + x) * 3]; }
};

inline bool parsePpm(const Bytes &data, Ppm &out) {
  std::string header(data.begin(), data.begin() + std::min<size_t>(data.size(), 64));
  int maxval = 0, used = 0;
  if (std::sscanf(header.c_str(), "P6 %d %d %d%n", &out.width, &out.height, &maxval, &used) != 3 || maxval != 255)
    return false;
  const size_t start = size_t(used) + 1, bytes = size_t(out.width) * out.height * 3;
  if (data.size() < start + bytes) return false;
  out.rgb.assign(data.begin() + start, data.begin() + start + bytes);
  return true;
}

}  // namespace mur::test
