// Files for the TIFF and GIF codec tests: a temporary directory, writing
// through our encoders, reading bytes back, and running the independent
// tools. Kept in an inline namespace of its own: the PNG and JPEG tests'
// helpers (support/codec_files.h) have some of the same names with other
// bodies, and the two must not be one function to the linker.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "outside/codecs/image_codec.h"

namespace mur::test {
inline namespace tiff_gif_files {

using Bytes = std::vector<uint8_t>;

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "murlib-codec-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  std::string file(const std::string &name) const { return (path_ / name).string(); }
  const std::filesystem::path &path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline Bytes readBytes(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline bool writeBytes(const std::string &path, const Bytes &bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
  return bool(out);
}

// Through the whole-picture writer into path.
inline bool encodeToFile(codec::FileType type, const std::string &path, const Bytes &pixels, int32_t w, int32_t h,
                         const codec::WriteOptions &o) {
  std::FILE *f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = codec::encode(type, f, pixels.data(), w, h, ptrdiff_t(w) * o.channels, o);
  return std::fclose(f) == 0 && ok;
}

struct Decoded {
  bool ok = false;
  int32_t width = 0, height = 0;
  codec::Resolution resolution;
  Bytes rgba;
};

inline Decoded decodeBytes(codec::FileType type, const Bytes &data) {
  codec::Picture p;
  Decoded d;
  d.ok = codec::decode(type, data.data(), data.size(), p);
  if (d.ok) {
    d.width = p.width, d.height = p.height, d.resolution = p.resolution;
    d.rgba.assign(p.rgba.data(), p.rgba.data() + size_t(p.width) * size_t(p.height) * 4);
  }
  return d;
}

// The independent tools; the Debian packages come from scripts/bootstrap.
inline bool haveTool(const char *path) { return access(path, X_OK) == 0; }
inline bool havePil() {
  return haveTool("/usr/bin/python3") && std::system("/usr/bin/python3 -c 'import PIL' >/dev/null 2>&1") == 0;
}
inline int run(const std::string &command) { return std::system((command + " >/dev/null 2>&1").c_str()); }
inline std::string output(const std::string &command) {
  std::string text;
  if (std::FILE *p = popen((command + " 2>/dev/null").c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
    pclose(p);
  }
  return text;
}

// A deterministic picture of w x h pixels of channels bytes, smooth enough
// for lossy formats; with 4 channels the alpha varies too.
inline Bytes gradient(int32_t w, int32_t h, int32_t channels) {
  Bytes px(size_t(w) * size_t(h) * size_t(channels));
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      uint8_t *p = &px[(size_t(y) * size_t(w) + size_t(x)) * size_t(channels)];
      p[0] = uint8_t(x * 255 / (w > 1 ? w - 1 : 1));
      p[1] = uint8_t(y * 255 / (h > 1 ? h - 1 : 1));
      p[2] = uint8_t((x + y) * 3);
      if (channels == 4) p[3] = uint8_t(x * 7 + y * 3);
    }
  return px;
}

// RGB24 or RGBA32 as the RGBA32 a reader gives back (alpha 255 without one).
inline Bytes asRgba(const Bytes &px, int32_t channels) {
  if (channels == 4) return px;
  Bytes out;
  for (size_t i = 0; i + 2 < px.size(); i += 3) out.insert(out.end(), {px[i], px[i + 1], px[i + 2], 255});
  return out;
}

inline int maxDifference(const Bytes &a, const Bytes &b) {
  if (a.size() != b.size()) return 256;
  int worst = 0;
  for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
  return worst;
}

}  // namespace tiff_gif_files
}  // namespace mur::test
