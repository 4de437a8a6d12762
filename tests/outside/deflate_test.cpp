/*
 * Checks wrappers around zlib that return the number of bytes written, or 0 on failure. A
 * repetitive pattern is compressed into a buffer of worst-case size, cut to the returned length,
 * and then inflated whole, damaged or into the wrong capacity. Every result is judged by that
 * count, so a refusal has to show up as 0 and not as a partial length.
 */
#include "outside/deflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <climits>
#include <cstdint>
#include <vector>

namespace mur::test {
namespace {

using Bytes = std::vector<uint8_t>;

// Runs of 37 bytes share a base, with a cycle of five on top: byte 40 is 1 * 13 + 0 = 13. The
// repetition is what lets the size comparisons below hold.
Bytes sample(size_t n) {
  Bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = uint8_t((i / 37) * 13 + (i % 5));
  return b;
}

Bytes deflated(const Bytes &src, int32_t setting) {
  Bytes out(compressBound(uLong(src.size())));
  // A failed compression returns 0 and so leaves an empty vector, which callers must check before
  // using the bytes.
  out.resize(deflateBuffer(src.data(), src.size(), out.data(), out.size(), setting));
  return out;
}

TEST(Deflate, SettingIsTheZlibLevelClamped) {
  const std::pair<int32_t, int32_t> cases[] = {{INT_MIN, -1}, {-2, -1}, {-1, -1}, {0, 0},
                                               {1, 1},        {6, 6},   {9, 9},   {10, 9}, {INT_MAX, 9}};
  for (auto [setting, level] : cases) EXPECT_EQ(deflateLevel(setting), level) << setting;
}

TEST(Deflate, EveryLevelRoundTripsAndTheSettingIsPassedOn) {
  const Bytes src = sample(50000);
  // -7 and 42 lie outside zlib's range and must act as -1 and 9.
  for (int32_t setting : {-7, -1, 0, 1, 6, 9, 42}) {
    const Bytes z = deflated(src, setting);
    ASSERT_GT(z.size(), 0u) << setting;
    Bytes back(src.size());
    EXPECT_EQ(inflateBuffer(z.data(), z.size(), back.data(), back.size()), src.size()) << setting;
    EXPECT_EQ(back, src) << setting;
  }
  // Level 0 stores, so it is larger than the input; level 9 is far smaller.
  EXPECT_GT(deflated(src, 0).size(), src.size());
  EXPECT_LT(deflated(src, 9).size(), src.size() / 5);
  EXPECT_LE(deflated(src, 9).size(), deflated(src, 1).size());
  // zlib's default level, -1, is equivalent to 6, so the bytes match.
  EXPECT_EQ(deflated(src, 6), deflated(src, -1));
}

TEST(Deflate, TooSmallACapacityGivesZero) {
  const Bytes src = sample(5000);
  const size_t needed = deflated(src, 6).size();
  Bytes out(needed - 1);
  EXPECT_EQ(deflateBuffer(src.data(), src.size(), out.data(), out.size(), 6), 0u);
  EXPECT_EQ(deflateBuffer(src.data(), src.size(), out.data(), 0, 6), 0u);
  EXPECT_EQ(deflateBuffer(nullptr, src.size(), out.data(), out.size(), 6), 0u);
}

// Inflating never writes past the capacity; a stream that does not end
// exactly there, or is not one, gives 0.
TEST(Deflate, InflateRefusesBadStreamsWithinItsCapacity) {
  const Bytes src = sample(4000);
  const Bytes z = deflated(src, 6);
  struct Case {
    const char *what;
    Bytes stream;
    size_t capacity;
    size_t expected;
  };
  Bytes flipped = z;
  // Damage in the middle either breaks the codes or decodes to bytes that fail the checksum.
  flipped[z.size() / 2] ^= 0x55;
  Bytes badCheck = z;
  badCheck.back() ^= 1;  // the Adler-32 check
  // Cutting 6 bytes removes the four-byte checksum and two bytes before it.
  const std::vector<Case> cases = {
      {"exact", z, src.size(), src.size()},
      {"larger capacity", z, src.size() + 100, src.size()},
      {"more than the capacity", z, src.size() - 1, 0},
      {"cut short", Bytes(z.begin(), z.end() - 6), src.size(), 0},
      {"header only", Bytes(z.begin(), z.begin() + 2), src.size(), 0},
      {"corrupt", flipped, src.size(), 0},
      {"bad check", badCheck, src.size(), 0},
      {"not a stream", Bytes(64, 0x5A), src.size(), 0},
      {"empty", Bytes(), src.size(), 0},
  };
  for (const Case &c : cases) {
    Bytes dst(c.capacity);  // exactly the capacity: a write past it is a sanitizer report
    EXPECT_EQ(inflateBuffer(c.stream.empty() ? nullptr : c.stream.data(), c.stream.size(), dst.data(), dst.size()),
              c.expected)
        << c.what;
  }
}

}  // namespace
}  // namespace mur::test
