// Run-length rows and deflate-compressed layers against zlib alone on the
// same bytes.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstring>
#include <vector>

#include "murlib.h"
#include "stack_fixture.h"

namespace bench {
namespace {

constexpr int kRowPixels = 4096;
constexpr int kLayerSide = 4096;

// A painted row: runs of 1 to 300 pixels of one colour, the low bytes
// varying, with now and then a single pixel of another colour.
std::vector<uint16_t> paintedRow() {
  std::vector<uint16_t> v(size_t(kRowPixels) * 4);
  // A fixed seed, so each call returns the same row and the engine and zlib benchmarks work on
  // equal pixels.
  uint32_t s = 2024;
  // The generator works modulo 2^32, where the low bits repeat after short cycles; the shift drops
  // the lowest eight and leaves 24.
  auto next = [&s] {
    s = s * 1103515245u + 12345u;
    return s >> 8;
  };
  size_t i = 0;
  // Keeps bits 8 to 15 of the colour as the high byte and draws a new low byte: 0x12AB34 with a
  // draw of 0x5C gives 0xAB5C. Pixels of a run thus differ in 16 bits but agree in their high
  // bytes. The caller must check i first.
  auto put = [&](const uint32_t *c) {
    for (int ch = 0; ch < 4; ++ch) v[4 * i + ch] = uint16_t((c[ch] & 0xFF00) | (next() & 0xFF));
    ++i;
  };
  while (i < size_t(kRowPixels)) {
    // Braces evaluate left to right, so the draws keep a fixed order. 0xFF00 gives the run an
    // alpha high byte of 255.
    const uint32_t colour[4] = {next(), next(), next(), 0xFF00};
    for (size_t k = 0, run = 1 + next() % 300; k < run && i < size_t(kRowPixels); ++k) put(colour);
    const uint32_t noise[4] = {next(), next(), next(), next()};
    // True one time in three on average; the single pixel's alpha is random too, unlike a run's.
    if (i < size_t(kRowPixels) && next() % 3 == 0) put(noise);
  }
  return v;
}

// Takes the high byte of each channel, 0xAB5C to 0xAB, which drops the varying low bytes and makes
// the pixels of a run identical for zlib.
std::vector<uint8_t> rowRGBA32(const std::vector<uint16_t> &row) {
  std::vector<uint8_t> b(row.size());
  for (size_t i = 0; i < row.size(); ++i) b[i] = uint8_t(row[i] >> 8);
  return b;
}

void BM_RLE_EncodeRow(benchmark::State &state) {
  const auto row = paintedRow();
  // Five bytes a pixel, 20480 in all, is a quarter more than the 16384 bytes of the raw RGBA32
  // row.
  std::vector<uint8_t> stream(size_t(kRowPixels) * 5);
  for (auto _ : state) {
    benchmark::DoNotOptimize(MUR_RLECompressRGBA64ToRGBA32(row.data(), stream.data(), kRowPixels));
    // DoNotOptimize holds only the returned value; the clobber makes the compiler treat the bytes
    // in stream as read.
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kRowPixels);
  state.counters["bytes"] = MUR_RLECompressRGBA64ToRGBA32(row.data(), stream.data(), kRowPixels);
}

void BM_RLE_DecodeRow(benchmark::State &state) {
  const auto row = paintedRow();
  std::vector<uint8_t> stream(size_t(kRowPixels) * 5);
  MUR_RLECompressRGBA64ToRGBA32(row.data(), stream.data(), kRowPixels);
  std::vector<uint16_t> out(row.size());
  for (auto _ : state) {
    MUR_RLEUncompressRGBA32ToRGBA64(stream.data(), out.data(), kRowPixels);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kRowPixels);
}

// The same row's RGBA32 bytes through zlib at its fastest level.
void BM_Zlib_CompressRow(benchmark::State &state) {
  const auto raw = rowRGBA32(paintedRow());
  std::vector<uint8_t> z(compressBound(uLong(raw.size())));
  uLongf n = 0;
  for (auto _ : state) {
    // compress2 takes the room in n and leaves the compressed length there, so n must be set back
    // each round.
    n = z.size();
    compress2(z.data(), &n, raw.data(), uLong(raw.size()), 1);
    benchmark::DoNotOptimize(z.data());
  }
  state.SetItemsProcessed(state.iterations() * kRowPixels);
  state.counters["bytes"] = double(n);
}

void BM_Zlib_UncompressRow(benchmark::State &state) {
  const auto raw = rowRGBA32(paintedRow());
  std::vector<uint8_t> z(compressBound(uLong(raw.size())));
  uLongf zn = z.size();
  compress2(z.data(), &zn, raw.data(), uLong(raw.size()), 1);
  std::vector<uint8_t> out(raw.size());
  for (auto _ : state) {
    uLongf n = out.size();
    uncompress(out.data(), &n, z.data(), zn);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kRowPixels);
}

// A 4096 x 4096 document with one layer of the holey test picture.
const std::vector<uint8_t> &layerPicture() {
  // Built at the first call and shared from then on; the benchmarks reach it in their set-up,
  // outside the timed loop.
  static const std::vector<uint8_t> p = makePicture(kLayerSide, kLayerSide, 3, true);
  return p;
}

// Puts the picture into layer 2, the number the read and compress calls below use. The caller
// deletes the document.
void buildLayer() {
  MUR_CreateImage(nullptr, kLayerSide, kLayerSide, 16, 0);
  MUR_CreateLayer(2, kLayerSide, kLayerSide);
  MUR_LoadRGBA32Layer(layerPicture().data(), kLayerSide * 4, 2, 0, 0, kLayerSide, kLayerSide, 0);
}

// The RGBA32 image the engine deflates: the layer read back.
std::vector<uint8_t> layerRGBA32() {
  std::vector<uint8_t> b(size_t(kLayerSide) * kLayerSide * 4);
  MUR_GetRGBA32Layer(b.data(), kLayerSide * 4, 2);
  return b;
}

constexpr int64_t kLayerPixels = int64_t(kLayerSide) * kLayerSide;

void BM_RLE_CompressLayer(benchmark::State &state) {
  buildLayer();
  std::vector<uint8_t> z(compressBound(uLong(kLayerPixels * 4)));
  int32_t n = 0;
  for (auto _ : state) {
    // The size cast stays in range: the bound is little more than 67108864 bytes, far below the
    // int32_t limit.
    n = MUR_GetRGBA32LayerCompressed(z.data(), 0, int32_t(z.size()), 2, int32_t(state.range(0)));
    benchmark::DoNotOptimize(z.data());
  }
  state.SetItemsProcessed(state.iterations() * kLayerPixels);
  state.counters["bytes"] = n;
  MUR_DeleteImage();
}

void BM_Zlib_Compress(benchmark::State &state) {
  buildLayer();
  const auto raw = layerRGBA32();
  MUR_DeleteImage();
  std::vector<uint8_t> z(compressBound(uLong(raw.size())));
  uLongf n = 0;
  for (auto _ : state) {
    n = z.size();
    compress2(z.data(), &n, raw.data(), uLong(raw.size()), int(state.range(0)));
    benchmark::DoNotOptimize(z.data());
  }
  state.SetItemsProcessed(state.iterations() * kLayerPixels);
  state.counters["bytes"] = double(n);
}

void BM_RLE_LoadCompressed(benchmark::State &state) {
  buildLayer();
  std::vector<uint8_t> z(compressBound(uLong(kLayerPixels * 4)));
  // Cut to the returned length, so that z.size() below passes the stream's own size.
  z.resize(size_t(MUR_GetRGBA32LayerCompressed(z.data(), 0, int32_t(z.size()), 2, 6)));
  // The loads go into a layer of their own and leave layer 2 with the picture.
  MUR_CreateLayer(3, kLayerSide, kLayerSide);
  for (auto _ : state) {
    MUR_LoadRGBA32LayerCompressed(z.data(), 0, int32_t(z.size()), 3);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kLayerPixels);
  MUR_DeleteImage();
}

void BM_Zlib_Uncompress(benchmark::State &state) {
  buildLayer();
  const auto raw = layerRGBA32();
  MUR_DeleteImage();
  std::vector<uint8_t> z(compressBound(uLong(raw.size())));
  uLongf zn = z.size();
  compress2(z.data(), &zn, raw.data(), uLong(raw.size()), 6);
  std::vector<uint8_t> out(raw.size());
  for (auto _ : state) {
    uLongf n = out.size();
    uncompress(out.data(), &n, z.data(), zn);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kLayerPixels);
}

}  // namespace

BENCHMARK(BM_RLE_EncodeRow);
BENCHMARK(BM_RLE_DecodeRow);
BENCHMARK(BM_Zlib_CompressRow);
BENCHMARK(BM_Zlib_UncompressRow);
// Levels 1 (fastest) and 6 (zlib's default).
BENCHMARK(BM_RLE_CompressLayer)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Zlib_Compress)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond);
// No level argument here or for BM_Zlib_Uncompress: both decode a stream made once at level 6.
BENCHMARK(BM_RLE_LoadCompressed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Zlib_Uncompress)->Unit(benchmark::kMillisecond);

}  // namespace bench
