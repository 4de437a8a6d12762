// Helpers of the codec tests: pictures made in memory, writers run into
// memory, a scratch directory, and python3 with PIL as an independent
// reader and writer of the files.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "outside/codecs/image_codec.h"
#include "support/codec_files.h"

namespace mur::test {

// width x height pixels of `channels` bytes with every channel varying, and
// alpha (when there is one) covering 0-255.
inline Bytes patternPixels(int32_t width, int32_t height, int32_t channels) {
  Bytes p(size_t(width) * height * channels);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      uint8_t *d = &p[(size_t(y) * width + x) * channels];
      d[0] = uint8_t(x * 37 + y * 11), d[1] = uint8_t(y * 53 + 7), d[2] = uint8_t((x ^ y) * 29);
      if (channels == 4) d[3] = uint8_t(x * 61 + y * 17);
    }
  return p;
}

// The RGBA32 a decoder should give for those pixels.
inline Bytes asRgba(const Bytes &pixels, int32_t channels, bool keepAlpha) {
  Bytes out;
  for (size_t i = 0; i < pixels.size(); i += channels) {
    out.insert(out.end(), pixels.begin() + i, pixels.begin() + i + 3);
    out.push_back(channels == 4 && keepAlpha ? pixels[i + 3] : 255);
  }
  return out;
}

inline Bytes pictureBytes(const codec::Picture &p) { return Bytes(p.rgba.data(), p.rgba.data() + p.rgba.size()); }

// Runs a writer on a memory stream and returns what it wrote; ok reports
// the writer's result.
template <class Write>
Bytes writeToMemory(Write write, bool &ok) {
  char *buffer = nullptr;
  size_t size = 0;
  std::FILE *f = open_memstream(&buffer, &size);
  ok = f && write(f);
  if (f) std::fclose(f);
  Bytes out(buffer, buffer + size);
  std::free(buffer);
  return out;
}

inline Bytes encodeToMemory(codec::FileType type, const Bytes &pixels, int32_t width, int32_t height,
                            const codec::WriteOptions &options) {
  bool ok = false;
  Bytes out = writeToMemory(
      [&](std::FILE *f) {
        return codec::encode(type, f, pixels.data(), width, height, ptrdiff_t(width) * options.channels, options);
      },
      ok);
  EXPECT_TRUE(ok);
  return out;
}


// The shared runner, with the status by reference.
inline std::string runPython(const ScratchDir &dir, const std::string &program, int &status) {
  return runPython(dir, program, &status);
}

// PIL writes one file per variant into the scratch directory: variants is a
// Python list of (file name, PIL mode, format, save options) tuples. Each
// file's pixels, as PIL holds them before saving, go beside it as
// <name>.rgba (RGBA32), so a lossless reader must give back exactly those.
inline std::string pilVariantsProgram(const std::string &variants, int32_t width, int32_t height) {
  return "import sys\n"
         "from PIL import Image\n"
         "d = sys.argv[1]\n"
         "w, h = " + std::to_string(width) + ", " + std::to_string(height) + "\n"
         "base = Image.new('RGBA', (w, h))\n"
         "base.putdata([((x*37+y*11)&255, (y*53+7)&255, ((x^y)*29)&255, (x*61+y*17)&255)\n"
         "              for y in range(h) for x in range(w)])\n"
         "for name, mode, fmt, kw in " + variants + ":\n"
         "    im = base.convert('RGB').quantize(16) if mode == 'P16' else base.convert(mode)\n"
         "    im.save(d + name, fmt, **kw)\n"
         "    open(d + name + '.rgba', 'wb').write(im.convert('RGBA').tobytes())\n";
}

// Writes the variants with PIL and checks that our reader gives back their
// pixels exactly and detects their type.
inline void expectPilVariantsDecode(codec::FileType type, const std::string &variants,
                                    const std::vector<std::string> &names, int32_t width = 7, int32_t height = 5) {
  ScratchDir dir;
  int status = 0;
  const std::string output = runPython(dir, pilVariantsProgram(variants, width, height), status);
  ASSERT_EQ(status, 0) << output;
  for (const std::string &name : names) {
    SCOPED_TRACE(name);
    const Bytes file = dir.read(name), expected = dir.read(name + ".rgba");
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(codec::detectFileType(file.data(), file.size()), type);
    codec::Picture picture;
    ASSERT_TRUE(decodeBytes(type, file, picture));
    EXPECT_EQ(picture.width, width);
    EXPECT_EQ(picture.height, height);
    EXPECT_EQ(pictureBytes(picture), expected);
  }
}

#define MUR_REQUIRE_PIL() \
  if (!::mur::test::havePil()) GTEST_SKIP() << "python3-pil is missing (scripts/bootstrap installs it)"

}  // namespace mur::test
