// Run-length row codecs and the layer and mask rows they carry. Streams and
// rows are heap vectors of exactly the stated sizes (5n, 2n bytes; n values),
// so a read or write past them is a sanitizer report.
#include <climits>
#include <cstring>

#include "support/engine_fixture.h"

namespace mur::test {
namespace {

using Bytes = std::vector<uint8_t>;
using Values = std::vector<uint16_t>;

// Interleaved RGBA, four values a pixel, every pixel the same colour, so the whole row is one run.
Values pixels(size_t n, uint16_t r, uint16_t g, uint16_t b, uint16_t a) {
  Values v(n * 4);
  for (size_t i = 0; i < n; ++i) v[4 * i] = r, v[4 * i + 1] = g, v[4 * i + 2] = b, v[4 * i + 3] = a;
  return v;
}

// The buffer starts at the worst case of one five-byte record a pixel, so the encoder can't
// outgrow it, and is then cut to the returned count. That count is in bytes, not records, and the
// cut lets callers compare whole streams.
int32_t encodeRGBA(const Values &px, Bytes &stream) {
  stream.assign(px.size() / 4 * 5, 0xEE);
  const int32_t n = MUR_RLECompressRGBA64ToRGBA32(px.data(), stream.data(), int32_t(px.size() / 4));
  stream.resize(size_t(n));
  return n;
}

// A row of runs and noise: runs of 1 to 300 of one colour whose low bytes
// vary, now and then a single pixel of another colour between them.
Values paintedRow(size_t n, uint32_t seed) {
  Values v(n * 4);
  uint32_t s = seed;
  auto next = [&s] {
    // The low bits of a generator modulo a power of two repeat after a few steps, so the draw
    // drops the lowest eight.
    s = s * 1103515245u + 12345u;
    return s >> 8;
  };
  size_t i = 0;
  auto put = [&](const uint32_t *c) {
    // The high byte comes from the colour and the low byte from a fresh draw, so pixels of one run
    // differ in their low bytes. An encoder that compared whole 16-bit values would split these
    // runs.
    for (int ch = 0; ch < 4; ++ch) v[4 * i + ch] = uint16_t((c[ch] & 0xFF00) | (next() & 0xFF));
    ++i;
  };
  while (i < n) {
    // Braced initialisers are evaluated left to right, so a seed always gives the same row. About
    // half the colours get full alpha.
    const uint32_t colour[4] = {next(), next(), next(), next() & 1 ? 0xFF00 : next()};
    // Lengths above 255 make the encoder split a run across records. The length is drawn once,
    // before put() draws from the same generator, and i < n cuts off the last run at the end of
    // the row.
    for (size_t k = 0, run = 1 + next() % 300; k < run && i < n; ++k) put(colour);
    const uint32_t noise[4] = {next(), next(), next(), next()};
    // The room check comes first because put() writes without a bound of its own.
    if (i < n && next() % 3 == 0) put(noise);
  }
  return v;
}

// Taken by value, so the caller's row stays intact. The result is what a round trip should give,
// as the stream carries only the high byte of each value.
Values highBytesOnly(Values v) {
  for (auto &x : v) x &= 0xFF00;
  return v;
}

// Every record 1-255 long and the lengths adding up to n.
void expectWellFormed(const Bytes &stream, size_t recordBytes, size_t n) {
  // A failed ASSERT leaves only this helper; the calling test carries on.
  ASSERT_EQ(stream.size() % recordBytes, 0u);
  size_t total = 0;
  for (size_t i = 0; i < stream.size(); i += recordBytes) {
    // Only the lower limit needs a check, since a byte can't exceed 255.
    EXPECT_GE(stream[i], 1);
    total += stream[i];
  }
  EXPECT_EQ(total, n);
}

TEST(RleCodec, SixHundredIdenticalPixelsAreThreeRecords) {
  // The length is one byte, so 600 pixels split into 255 + 255 + 90, three records of five bytes.
  const Values px = pixels(600, 0x1111, 0x2222, 0x3333, 0xFFFF);
  Bytes stream;
  ASSERT_EQ(encodeRGBA(px, stream), 15);
  EXPECT_EQ(stream, (Bytes{255, 0x11, 0x22, 0x33, 0xFF, 255, 0x11, 0x22, 0x33, 0xFF, 90, 0x11, 0x22, 0x33, 0xFF}));
  Values back(600 * 4);
  MUR_RLEUncompressRGBA32ToRGBA64(stream.data(), back.data(), 600);
  // Decoding puts each byte in the high half and zero in the low half: 0x1111 is stored as 0x11
  // and comes back as 0x1100.
  EXPECT_EQ(back, pixels(600, 0x1100, 0x2200, 0x3300, 0xFF00));
}

TEST(RleCodec, RunLengthsAtTheLimit) {
  struct Case {
    size_t n;
    Bytes lengths;
  };
  // The cases sit on both sides of one and two full records. 255 and 510 must end exactly, with no
  // empty record after them, while 256 and 511 each need one more record of length 1.
  for (const Case &c : {Case{1, {1}}, Case{254, {254}}, Case{255, {255}}, Case{256, {255, 1}},
                        Case{510, {255, 255}}, Case{511, {255, 255, 1}}}) {
    Bytes stream;
    ASSERT_EQ(encodeRGBA(pixels(c.n, 1, 2, 3, 4), stream), int32_t(c.lengths.size() * 5)) << c.n;
    for (size_t i = 0; i < c.lengths.size(); ++i) EXPECT_EQ(stream[i * 5], c.lengths[i]) << c.n;

    // The mask codec must split at the same lengths, with records of two bytes instead of five.
    Values mask(c.n, 0xAB00);
    Bytes m(c.n * 2);
    ASSERT_EQ(MUR_RLECompressG16ToG8(mask.data(), m.data(), int32_t(c.n)), int32_t(c.lengths.size() * 2)) << c.n;
    for (size_t i = 0; i < c.lengths.size(); ++i) EXPECT_EQ(m[i * 2], c.lengths[i]) << c.n;
  }
}

TEST(RleCodec, AlternatingColoursTakeFiveBytesAPixel) {
  Values px = pixels(7, 0, 0, 0, 0xFF00);
  // Pixels 1, 3 and 5 turn red, so no two neighbours match. Seven records of one pixel fill the 35
  // bytes completely, the largest stream a row can give.
  for (size_t i = 1; i < 7; i += 2) px[4 * i] = 0xFF00;
  Bytes stream;
  ASSERT_EQ(encodeRGBA(px, stream), 35);
  expectWellFormed(stream, 5, 7);
  // Any one channel differing breaks the run.
  for (int ch = 0; ch < 4; ++ch) {
    Values two = pixels(2, 0x1000, 0x2000, 0x3000, 0x4000);
    // 0x0100 is the smallest step that shows in a high byte. It is added to one channel of the
    // second pixel, so two records are expected.
    two[4 + ch] += 0x0100;
    EXPECT_EQ(encodeRGBA(two, stream), 10) << ch;
  }
}

TEST(RleCodec, LowBytesAloneDoNotBreakARun) {
  const Values mask = {0x1234, 0x12FF};
  Bytes m(4, 0xEE);
  ASSERT_EQ(MUR_RLECompressG16ToG8(mask.data(), m.data(), 2), 2);
  EXPECT_EQ(m[0], 2);
  EXPECT_EQ(m[1], 0x12);
  Values back(2);
  MUR_RLEUncompressG8ToG16(m.data(), back.data(), 2);
  EXPECT_EQ(back, (Values{0x1200, 0x1200}));

  // Both pixels have the high bytes 12 56 9A FF and differ only below them, so they share one
  // record.
  const Values px = {0x1234, 0x56FF, 0x9A00, 0xFF01, 0x12FF, 0x5600, 0x9AAB, 0xFFFF};
  Bytes stream;
  ASSERT_EQ(encodeRGBA(px, stream), 5);
  EXPECT_EQ(stream, (Bytes{2, 0x12, 0x56, 0x9A, 0xFF}));
}

TEST(RleCodec, MaskRecordDecodesToHighBytes) {
  // 0xFF comes back as 0xFF00, not 0xFFFF: the low byte is cleared, not filled with a copy of the
  // high one.
  const Bytes stream = {3, 0xFF};
  Values back(3);
  MUR_RLEUncompressG8ToG16(stream.data(), back.data(), 3);
  EXPECT_EQ(back, (Values{0xFF00, 0xFF00, 0xFF00}));
}

TEST(RleCodec, RoundTripsKeepTheHighBytes) {
  for (uint32_t seed : {1u, 7u, 12345u}) {
    const size_t n = 4096;
    const Values px = paintedRow(n, seed);
    Bytes stream;
    const int32_t bytes = encodeRGBA(px, stream);
    EXPECT_LE(bytes, int32_t(5 * n));
    expectWellFormed(stream, 5, n);
    Values back(n * 4);
    stream.resize(n * 5, 0);  // the host's buffer is always 5n
    MUR_RLEUncompressRGBA32ToRGBA64(stream.data(), back.data(), int32_t(n));
    EXPECT_EQ(back, highBytesOnly(px)) << seed;

    Values mask(n);
    // The mask borrows one channel of the painted row: seeds 1 and 12345 take green, seed 7 takes
    // alpha.
    for (size_t i = 0; i < n; ++i) mask[i] = px[4 * i + (seed % 4)];
    Bytes m(n * 2);
    // The encoder runs before the resize, so it writes into the full 2n bytes.
    m.resize(size_t(MUR_RLECompressG16ToG8(mask.data(), m.data(), int32_t(n))));
    expectWellFormed(m, 2, n);
    m.resize(n * 2, 0);
    Values maskBack(n);
    MUR_RLEUncompressG8ToG16(m.data(), maskBack.data(), int32_t(n));
    EXPECT_EQ(maskBack, highBytesOnly(mask)) << seed;
  }
}

TEST(RleCodec, CountsOfZeroOrLessWriteNothing) {
  const Values src = pixels(4, 1, 2, 3, 4);
  for (int32_t n : {0, -1, -600, INT_MIN}) {
    Bytes stream(20, 0xEE);
    EXPECT_EQ(MUR_RLECompressRGBA64ToRGBA32(src.data(), stream.data(), n), 0) << n;
    EXPECT_EQ(MUR_RLECompressG16ToG8(src.data(), stream.data(), n), 0) << n;
    EXPECT_EQ(stream, Bytes(20, 0xEE)) << n;
    // These records would fill four pixels or more if they were read, so an unchanged destination
    // shows that the count alone stopped the decoder.
    const Bytes full = {4, 9, 9, 9, 9, 4, 9, 9, 9, 9};
    Values dst(16, 0x7777);
    MUR_RLEUncompressRGBA32ToRGBA64(full.data(), dst.data(), n);
    MUR_RLEUncompressG8ToG16(full.data(), dst.data(), n);
    EXPECT_EQ(dst, Values(16, 0x7777)) << n;
  }
}

TEST(RleCodec, NullPointersDoNothing) {
  Values px = pixels(4, 1, 2, 3, 4);
  Bytes stream(20, 0xEE);
  EXPECT_EQ(MUR_RLECompressRGBA64ToRGBA32(nullptr, stream.data(), 4), 0);
  EXPECT_EQ(MUR_RLECompressRGBA64ToRGBA32(px.data(), nullptr, 4), 0);
  EXPECT_EQ(MUR_RLECompressG16ToG8(nullptr, stream.data(), 4), 0);
  EXPECT_EQ(MUR_RLECompressG16ToG8(px.data(), nullptr, 4), 0);
  EXPECT_EQ(stream, Bytes(20, 0xEE));
  // Here px is the destination, and the check at the end shows that it kept its values.
  MUR_RLEUncompressRGBA32ToRGBA64(nullptr, px.data(), 4);
  MUR_RLEUncompressRGBA32ToRGBA64(stream.data(), nullptr, 4);
  MUR_RLEUncompressG8ToG16(nullptr, px.data(), 4);
  MUR_RLEUncompressG8ToG16(stream.data(), nullptr, 4);
  EXPECT_EQ(px, pixels(4, 1, 2, 3, 4));
}

// Streams the host did not get from the encoder: the decoder writes exactly n
// values at most and reads at most n records, whatever the lengths say.
TEST(RleCodec, CorruptStreamsStayWithinTheRow) {
  struct Case {
    const char *what;
    Bytes mask;     // a mask stream of exactly 2n bytes
    Values expect;  // n values, from 0x7777
  };
  // Marks a value the decoder never wrote.
  const uint16_t o = 0x7777;
  // In the first case n is 3: two values of 0x10 leave room for one, so the run of 255 is cut to a
  // single 0x20. In the third n is 4, but the lengths add up to 3, so the last value keeps its
  // marker. Empty records still count towards the n that may be read.
  const std::vector<Case> cases = {
      {"last run longer than the rest", {2, 0x10, 255, 0x20, 0, 0}, {0x1000, 0x1000, 0x2000}},
      {"first run past n", {255, 0x30, 1, 0x40, 1, 0x50}, {0x3000, 0x3000, 0x3000}},
      {"zero-length records skipped", {0, 0x99, 1, 0x10, 0, 0x99, 2, 0x20}, {0x1000, 0x2000, 0x2000, o}},
      {"only zero-length records", {0, 1, 0, 2, 0, 3}, {o, o, o}},
      {"zero-length records then a run beyond 2n", {0, 1, 0, 2, 1, 3}, {0x0300, o, o}},
  };
  for (const Case &c : cases) {
    const size_t n = c.expect.size();
    ASSERT_EQ(c.mask.size(), 2 * n) << c.what;
    Values dst(n, o);
    MUR_RLEUncompressG8ToG16(c.mask.data(), dst.data(), int32_t(n));
    EXPECT_EQ(dst, c.expect) << c.what;

    // The same records in the RGBA form, each byte the value of all four channels.
    Bytes rgba;
    for (size_t i = 0; i < c.mask.size(); i += 2)
      rgba.insert(rgba.end(), {c.mask[i], c.mask[i + 1], c.mask[i + 1], c.mask[i + 1], c.mask[i + 1]});
    Values px(n * 4, o), expect;
    for (uint16_t v : c.expect) expect.insert(expect.end(), {v, v, v, v});
    MUR_RLEUncompressRGBA32ToRGBA64(rgba.data(), px.data(), int32_t(n));
    EXPECT_EQ(px, expect) << c.what;
  }
}

// ---- Layer and mask rows ----

class RleRows : public Document {
 protected:
  // Slot 2 is the source, with only row 5 painted; slot 3 is the blank target.
  void SetUp() override {
    Document::SetUp();
    ASSERT_EQ(MUR_CreateLayer(2, W, H), 1);
    ASSERT_EQ(MUR_CreateLayer(3, W, H), 1);
    const Values row = paintedRow(W, 99);
    for (int32_t x = 0; x < W; ++x) setPx(2, x, 5, row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]);
  }
  Values layerRow(int32_t slot, int32_t y) {
    const uint16_t *p = px(slot, 0, y);
    // A copy, so a row taken before a put can be compared with the row after it.
    return Values(p, p + W * 4);
  }
  Values maskRow(int32_t y) { return Values(&maskAt(0, y), &maskAt(0, y) + W); }
};

TEST_F(RleRows, LayerRowRoundTripTouchesOnlyThatRow) {
  Bytes stream(W * 5, 0xEE);
  const int32_t n = MUR_GetRGBA32LayerLineRLE(stream.data(), 2, 5);
  ASSERT_GT(n, 0);
  EXPECT_EQ(n, int32_t(MUR_RLECompressRGBA64ToRGBA32(px(2, 0, 5), Bytes(W * 5).data(), W)));
  const Values before4 = layerRow(3, 4), before6 = layerRow(3, 6);
  // The put gets no length. The bytes after the first n are still 0xEE, which would read as runs
  // of 238, so decoding has to stop once W pixels are filled.
  MUR_PutRGBA32LayerLineRLE(stream.data(), 3, 5);
  EXPECT_EQ(layerRow(3, 5), highBytesOnly(layerRow(2, 5)));
  EXPECT_EQ(layerRow(3, 4), before4);
  EXPECT_EQ(layerRow(3, 6), before6);
  // The last row too.
  MUR_PutRGBA32LayerLineRLE(stream.data(), 3, H - 1);
  EXPECT_EQ(layerRow(3, H - 1), highBytesOnly(layerRow(2, 5)));
}

TEST_F(RleRows, MaskRowRoundTrip) {
  // Two runs of 20, then values 997 apart, whose high bytes differ from pixel to pixel and so give
  // runs of one.
  for (int32_t x = 0; x < W; ++x) maskAt(x, 7) = uint16_t(x < 20 ? 0xFFFF : x < 40 ? 0x80FF : x * 997);
  Bytes stream(W * 2, 0xEE);
  const int32_t n = MUR_GetMaskLineRLE(stream.data(), 7);
  ASSERT_GT(n, 0);
  EXPECT_EQ(stream[0], 20);
  EXPECT_EQ(stream[1], 0xFF);
  const Values expect = highBytesOnly(maskRow(7));
  MUR_PutMaskLineRLE(stream.data(), 0);
  EXPECT_EQ(maskRow(0), expect);
  EXPECT_EQ(maskRow(1), Values(W, 0xFFFF));
}

// A slot 0-63 that is document-sized and a row inside it, or nothing at all.
TEST_F(RleRows, RowsOutsideTheSlotOrTheDocumentDoNothing) {
  ASSERT_EQ(MUR_CreateLayer(4, W / 2, H), 1);  // another size than the document
  ASSERT_EQ(MUR_CreateLayer(6, W, H + 1), 1);
  struct Case {
    int32_t slot, row;
  };
  // Slot 9 was never created, 64 and the negative ones are out of range, and 4 and 6 differ from
  // the document in width or height. The rest pair a good slot with a bad row.
  const Case cases[] = {{9, 0}, {64, 0}, {-1, 0}, {INT_MIN, 0}, {4, 0}, {6, 0},
                        {2, -1}, {2, H}, {2, INT_MAX}, {2, INT_MIN}};
  Bytes valid(W * 5);
  MUR_GetRGBA32LayerLineRLE(valid.data(), 2, 5);
  const Values slot4 = Values(engine().layers.slots[4].px(), engine().layers.slots[4].px() + W / 2 * 4 * H);
  for (const Case &c : cases) {
    Bytes stream(W * 5, 0xEE);
    EXPECT_EQ(MUR_GetRGBA32LayerLineRLE(stream.data(), c.slot, c.row), 0) << c.slot << " " << c.row;
    EXPECT_EQ(stream, Bytes(W * 5, 0xEE));
    MUR_PutRGBA32LayerLineRLE(valid.data(), c.slot, c.row);
  }
  for (int32_t y = 0; y < H; ++y) EXPECT_EQ(layerRow(3, y), Values(W * 4, 0)) << y;
  EXPECT_EQ(Values(engine().layers.slots[4].px(), engine().layers.slots[4].px() + W / 2 * 4 * H), slot4);
  EXPECT_EQ(engine().layers.slots[6].px()[0], 0);

  // One record longer than the row, so a put that was wrongly accepted would change all of it.
  const Bytes maskStream = {255, 0x12};
  for (int32_t row : {-1, H, INT_MAX, INT_MIN}) {
    Bytes stream(W * 2, 0xEE);
    EXPECT_EQ(MUR_GetMaskLineRLE(stream.data(), row), 0) << row;
    EXPECT_EQ(stream, Bytes(W * 2, 0xEE));
    MUR_PutMaskLineRLE(maskStream.data(), row);
  }
  for (int32_t y = 0; y < H; ++y) EXPECT_EQ(maskRow(y), Values(W, 0xFFFF)) << y;
}

TEST_F(RleRows, EmptySlotEncodesNothing) {
  Bytes stream(W * 5, 0xEE);
  EXPECT_EQ(MUR_GetRGBA32LayerLineRLE(stream.data(), 9, 0), 0);
  EXPECT_EQ(stream, Bytes(W * 5, 0xEE));
  MUR_DeleteLayer(2);
  EXPECT_EQ(MUR_GetRGBA32LayerLineRLE(stream.data(), 2, 5), 0);
  EXPECT_EQ(stream, Bytes(W * 5, 0xEE));
}

TEST_F(RleRows, NoMaskPlaneEncodesNothing) {
  // Deleting the image takes the mask plane away, so the get and the put below have no row to work
  // on.
  MUR_DeleteImage();
  Bytes stream(W * 2, 0xEE);
  EXPECT_EQ(MUR_GetMaskLineRLE(stream.data(), 0), 0);
  MUR_PutMaskLineRLE(stream.data(), 0);
  EXPECT_EQ(stream, Bytes(W * 2, 0xEE));
}

// A put reads at most the 5 * width bytes a row's stream can take.
TEST_F(RleRows, PutReadsNoFurtherThanARowsStream) {
  for (int32_t x = 0; x < W; ++x) setPx(3, x, 0, 0x1234, 0x1234, 0x1234, 0x1234);
  const Bytes zeros(W * 5, 0);  // W * 5 records of length 0 fit no row
  // None of these W records adds a pixel, so only the limit on records can end the loop. The
  // buffer is exactly that long, and reading on would leave it.
  MUR_PutRGBA32LayerLineRLE(zeros.data(), 3, 0);
  EXPECT_EQ(layerRow(3, 0), Values(W * 4, 0x1234));
  const Bytes maskZeros(W * 2, 0);
  MUR_PutMaskLineRLE(maskZeros.data(), 0);
  EXPECT_EQ(maskRow(0), Values(W, 0xFFFF));
}

TEST_F(RleRows, RowCodecsAllocateNothing) {
  Bytes stream(W * 5);
  // Counted after the stream is allocated, so the difference covers only the row calls.
  const long before = alloc_seam::allocationCount();
  for (int32_t y = 0; y < H; ++y) {
    MUR_GetRGBA32LayerLineRLE(stream.data(), 2, y);
    MUR_PutRGBA32LayerLineRLE(stream.data(), 3, y);
    MUR_GetMaskLineRLE(stream.data(), y);
    MUR_PutMaskLineRLE(stream.data(), y);
  }
  EXPECT_EQ(alloc_seam::allocationCount(), before);
}

}  // namespace
}  // namespace mur::test
