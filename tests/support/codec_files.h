// Helpers for the codec tests: a scratch directory, files in and out of
// memory, writing through the codecs, and running the independent readers
// and writers (python3 with PIL, ImageMagick, pngcheck) on files there.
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

namespace mur::test {

using Bytes = std::vector<uint8_t>;

class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "murlib-codec-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir &) = delete;
  ScratchDir &operator=(const ScratchDir &) = delete;
  std::string file(const std::string &name) const { return (path_ / name).string(); }
  void write(const std::string &name, const Bytes &data) const {
    std::ofstream out(file(name), std::ios::binary);
    out.write(reinterpret_cast<const char *>(data.data()), std::streamsize(data.size()));
  }
  Bytes read(const std::string &name) const {
    std::ifstream in(file(name), std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

 private:
  std::filesystem::path path_;
};

inline Bytes readBytes(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::string &path, const Bytes &data) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(data.data()), std::streamsize(data.size()));
}

// Through the whole-picture writer into path; false when it fails.
inline bool encodeFile(codec::FileType type, const std::string &path, const Bytes &pixels, int32_t w, int32_t h,
                       const codec::WriteOptions &options) {
  std::FILE *f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = codec::encode(type, f, pixels.data(), w, h, ptrdiff_t(w) * options.channels, options);
  return std::fclose(f) == 0 && ok;
}

// Through the line writer, top row first.
inline bool encodeFileByLines(codec::FileType type, const std::string &path, const Bytes &pixels, int32_t w,
                              int32_t h, const codec::WriteOptions &options) {
  std::FILE *f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = false;
  if (auto lines = codec::openLineWriter(type, f, w, h, options)) {
    ok = true;
    for (int32_t y = 0; y < h && ok; ++y) ok = lines->writeRow(pixels.data() + size_t(y) * w * options.channels);
    ok = ok && lines->finish();
  }
  return std::fclose(f) == 0 && ok;
}

inline bool decodeBytes(codec::FileType type, const Bytes &data, codec::Picture &out) {
  return codec::decode(type, data.empty() ? reinterpret_cast<const uint8_t *>("") : data.data(), data.size(), out);
}

inline Bytes pixelsOf(const codec::Picture &p) { return Bytes(p.rgba.data(), p.rgba.data() + p.rgba.size()); }

// Runs a shell command; its exit status, and what it printed in `output`.
inline int run(const std::string &command, std::string *output = nullptr) {
  std::FILE *p = popen((command + " 2>&1").c_str(), "r");
  if (!p) return -1;
  std::string text;
  char buf[512];
  while (size_t n = std::fread(buf, 1, sizeof buf, p)) text.append(buf, n);
  const int status = pclose(p);
  if (output) *output = text;
  return status;
}

// Debian's python3 (the one python3-pil installs into), whatever else is first on PATH.
constexpr const char *kPython = "/usr/bin/python3";

inline bool havePil() { return run(std::string(kPython) + " -c 'import PIL'") == 0; }
inline bool haveTool(const char *name) { return run(std::string("command -v ") + name) == 0; }

// Writes the script beside the files and runs it with the scratch path as
// its first argument; what it printed.
inline std::string runPython(const ScratchDir &dir, const std::string &script, int *status = nullptr) {
  const std::string path = dir.file("script.py");
  std::ofstream(path) << script;
  std::string out;
  const int s = run(std::string(kPython) + " " + path + " " + dir.file(""), &out);
  if (status) *status = s;
  return out;
}

// A picture with every channel varied and a few half-transparent pixels.
inline Bytes testPattern(int32_t w, int32_t h, int channels) {
  Bytes p(size_t(w) * h * channels);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      uint8_t *q = &p[(size_t(y) * w + x) * channels];
      q[0] = uint8_t(x * 255 / (w > 1 ? w - 1 : 1));
      q[1] = uint8_t(y * 255 / (h > 1 ? h - 1 : 1));
      q[2] = uint8_t((x + y) * 7);
      if (channels == 4) q[3] = uint8_t(255 - ((x * 13 + y * 5) % 200));
    }
  return p;
}

// RGB24 with alpha 255 added: what an RGB24 picture decodes to.
inline Bytes withOpaqueAlpha(const Bytes &rgb) {
  Bytes out;
  for (size_t i = 0; i + 2 < rgb.size(); i += 3) out.insert(out.end(), {rgb[i], rgb[i + 1], rgb[i + 2], 255});
  return out;
}

}  // namespace mur::test
