// Drives the exports with arbitrary call sequences, the way a buggy host
// might: slot numbers, sizes, rectangles, modes and flags come from the
// input; host buffers are always as large as the call says (the host's side
// of the contract). Any crash, sanitizer report or leak is a fault.
// Besides the hand-written decoders below, two table-driven ones reach every
// export: a representative call of the fault-injection table, and a call of
// the hostile-argument table with numbers from the input.
#include <cstdint>
#include <cstring>
#include <vector>

#include "hardening/fault_rows.h"
#include "hardening/hostile_rows.h"
#include "murlib.h"

namespace {

// Turns the fuzzer's bytes into call arguments, front to back. Past the end each read gives 0 and
// the position stays put, so a call can always take as many numbers as it needs from a short
// input. It does not own the bytes; they must outlive it.
class Input {
 public:
  Input(const uint8_t *data, size_t size) : p_(data), end_(data + size) {}
  bool more() const { return p_ < end_; }
  uint8_t byte() { return p_ < end_ ? *p_++ : 0; }
  int32_t small() { return int32_t(byte() % 80) - 8; }  // -8..71: just outside every range
  // Four bytes, the first one highest: 80 00 00 00 gives INT32_MIN. If the input ends after 01,
  // the missing bytes count as zeros and the result is 0x01000000.
  int32_t any() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | byte();
    return int32_t(v);
  }
  // The first byte only picks the kind: with its top bit set four more bytes give any 32-bit
  // value, otherwise one more gives a small one. Half of the byte values thus stay near the
  // document.
  int32_t coord() { return byte() & 0x80 ? any() : small(); }

 private:
  const uint8_t *p_, *end_;
};

// The fifteen entries are indexed with % 15 in cases 3 and 40, so adding or removing a name means
// changing both; a larger modulus would read past the end.
const char *const kModes[] = {"Normal", "Multiply", "Overlay", "Soft Light", "Dodge", "Burn", "Texturize",
                              "Texturize3", "Alpha Filter", "Alpha Smooth Lum3", "Alpha Smooth Lum4",
                              "Layer Mask", "Luminance Alpha", "nonsense", ""};
const char *const kLongName = "Multiply Multiply Multiply Multiply Multiply Multiply";  // 50 or more: not stored

namespace hard = mur::hardening;

// SANE's own memory outlives a scan; its calls are left to the scanner tests.
bool leftToTheScannerTests(const char *name) { return std::strstr(name, "Twain") != nullptr; }

// The table rows call with document-sized buffers of the rich document.
bool richDocumentSize() { return mur::engine().doc.width == hard::kW && mur::engine().doc.height == hard::kH; }

void faultRowCall(Input &in) {
  const auto &rows = hard::kFaultRows;
  // One byte would reach only the first 256 rows; two reach up to 65536. They are taken before the
  // checks below, so a skipped row uses as much input for its index as one that runs.
  const hard::FaultRow &row = rows[(size_t(in.byte()) << 8 | in.byte()) % rows.size()];
  if (leftToTheScannerTests(row.name) || !richDocumentSize()) return;
  hard::Ctx c;
  if (row.prepare) row.prepare(c);
  row.call(c);
}

// Each number: the row's usual value, one of its hostile values, a small one
// or any 32 bits.
double hostileNumber(Input &in, const hard::Arg &a) {
  // One byte makes both choices: the low two bits pick the source and the upper six the hostile
  // value. With pick = 13, 13 % 4 = 1 selects the hostile list and 13 >> 2 = 3 its fourth value,
  // or 3 % size in a shorter list.
  const uint8_t pick = in.byte();
  switch (pick % 4) {
    case 0: return a.usual;
    case 1: {
      const auto values = hard::hostileValues(a);
      return values[(pick >> 2) % values.size()];
    }
    case 2: return double(in.small());
    default: {
      // For a Float argument the 32 bits are taken as a float's bit pattern, not converted, which
      // also reaches infinities, NaNs and denormals: 0x7F800000 becomes infinity. Converting the
      // integer would give only finite whole numbers. For other kinds the double holds each 32-bit
      // integer exactly.
      const int32_t v = in.any();
      if (a.kind != hard::Kind::Float) return v;
      float f;
      std::memcpy(&f, &v, 4);
      return f;
    }
  }
}

void hostileRowCall(Input &in) {
  const auto &rows = hard::kHostileRows;
  const hard::HostileRow &row = rows[in.byte() % rows.size()];
  // The row index is already read here. Rows marked hostMemory are left out, as is every row while
  // the document has another size than the tables expect.
  if (!richDocumentSize() || row.hostMemory) return;
  hard::V v;
  for (const hard::Arg &a : row.args) v.a.push_back(hostileNumber(in, a));
  hard::Hx c;
  // A row that throws TooLargeForAHost just ends its step, and the run goes on with the next call;
  // other exceptions still escape.
  try {
    row.call(c, v);
  } catch (const hard::TooLargeForAHost &) {
  }
}

}  // namespace

// The suite replays the committed seeds through the same entry, under
// another name.
#ifndef MURLIB_EXPORTS_FUZZ_ENTRY
#define MURLIB_EXPORTS_FUZZ_ENTRY LLVMFuzzerTestOneInput
#endif

// Input layout: a first byte picks the starting document, then come up to 64 steps, each an
// operation byte, a slot byte and whatever its case reads. State carries from one step to the
// next, so a fault can depend on the whole sequence. C linkage is needed because libFuzzer looks
// the entry up by its plain name.
extern "C" int MURLIB_EXPORTS_FUZZ_ENTRY(const uint8_t *data, size_t size) {
  Input in(data, size);
  // Documents up to 64 x 64 keep every host buffer small; a first byte of
  // 0xFF starts from the rich document of the hardening tables instead.
  int32_t docW, docH;
  const uint8_t first = in.byte();
  if (first == 0xFF) {
    hard::freshEngine();
    hard::buildRichDocument();
    docW = hard::kW, docH = hard::kH;
  } else {
    // Each side is 0 to 64, so empty documents occur as well. A first byte of 130 gives width 0,
    // as 130 % 65 = 0; 64 gives the full 64.
    const int32_t w = first % 65, h = in.byte() % 65;
    MUR_CreateImage(nullptr, w, h, in.byte() % 33, 0);
    docW = w, docH = h;
  }
  // 64 x 64 pixels at 8 bytes, the widest format used here, make 32768 bytes, plus 64 spare.
  std::vector<uint8_t> buf(size_t(64) * 64 * 8 + 64, 0x5A);  // fits any document-sized buffer
  std::vector<uint8_t> other(buf.size(), 0x33);
  int32_t out[4];
  for (int step = 0; step < 64 && in.more(); ++step) {
    const uint8_t op = in.byte();
    // Read for every operation, also those that ignore it, so each step starts with the same two
    // bytes.
    const int32_t slot = in.small();
    switch (op % 64) {
      case 0: MUR_CreateLayer(slot, in.byte() % 2 ? docW : in.small(), in.byte() % 2 ? docH : in.small()); break;
      case 1: MUR_DeleteLayer(slot); break;
      case 2: MUR_SetLayer(slot); break;
      case 3: MUR_SetLayerOptions(slot, in.byte(), in.byte(), in.small() * 2, kModes[in.byte() % 15]); break;
      case 4: MUR_SwapLayers(slot, in.small()); break;
      case 5: MUR_CopyLayerData(slot, in.small()); break;
      case 6: MUR_FindDataExtentsLayer(slot, out, out + 1, out + 2, out + 3); break;
      case 7: {
        // A rectangle load: the host's buffer holds bw x bh pixels at its stride.
        const int32_t bw = in.byte() % 70, bh = in.byte() % 70;
        // The extra 4 bytes keep the vector non-empty when bw or bh is 0, so data() still points
        // at real memory.
        std::vector<uint8_t> src(size_t(bw) * bh * 4 + 4, in.byte());
        MUR_LoadRGBA32Layer(src.data(), bw * 4, slot, in.coord(), in.coord(), bw, bh, in.byte() & 1);
        break;
      }
      case 8: MUR_LoadRGBA32(buf.data(), docW * 4, in.byte() & 1); break;
      case 9: MUR_LoadRGB24(buf.data(), docW * 3, in.byte() & 1); break;
      case 10: MUR_LoadRGB24ToAlpha(buf.data(), docW * 3, in.byte() & 1); break;
      case 11: MUR_Load(buf.data(), docW * 3, in.small(), in.small()); break;
      case 12: MUR_SetRGBA64Layer(buf.data(), docW * 8, slot); break;
      case 13: MUR_LoadRGBA32Layer_BAD(other.data(), 0, slot, docW, docH, in.byte() & 1); break;
      case 14: MUR_GetRGBA32Layer(buf.data(), docW * 4, slot); break;
      case 15: MUR_GetRGB24(buf.data(), docW * 3); break;
      case 16: {
        const int32_t bw = in.byte() % 70, bh = in.byte() % 70;
        std::vector<uint8_t> dst(size_t(bw) * bh * 8 + 8);
        MUR_GetRGBA64LayerRect(dst.data(), bw * 8, slot, in.coord(), in.coord(), bw, bh);
        break;
      }
      case 17: MUR_Clear(in.byte(), in.byte(), in.byte(), in.byte()); break;
      case 18: MUR_ClearMasked(in.byte(), in.byte(), in.byte(), in.byte()); break;
      case 19: MUR_ClearMaskedAlpha(in.byte(), in.byte(), in.byte(), in.byte()); break;
      case 20: MUR_GetColorAtLayer(in.coord(), in.coord(), slot); break;
      case 21: MUR_GetRGBAAtUnderLayer(in.coord(), in.coord()); break;
      case 22: MUR_GetColorAtMerged(in.coord(), in.coord()); break;
      case 23: MUR_MergeLayer(slot, in.small()); break;
      case 24: {
        const int32_t bw = in.byte() % 70, bh = in.byte() % 70;
        std::vector<uint16_t> dst(size_t(bw) * bh * 4 + 4);
        if (in.byte() & 1) MUR_MergeLayerIntoRect(slot, dst.data(), in.coord(), in.coord(), bw, bh);
        else MUR_MergeRect(dst.data(), in.coord(), in.coord(), bw, bh);
        break;
      }
      case 25: MUR_MergePaintLayer(slot); break;
      case 26: {
        // Render into a buffer of the view size, either direction.
        const int32_t vw = in.byte() % 80, vh = in.byte() % 80;
        MUR_SetViewSize(vw, vh);
        const float reductions[] = {1.0f, 0.5f, 2.0f, 3.7f, 0.0f, -1.0f, 1e-30f, 1e30f};
        MUR_SetScale(in.small(), reductions[in.byte() % 8]);
        MUR_SetTracingMode(in.byte());
        MUR_DisplayMask(in.byte());
        const int32_t stride = vw * 3 + 1;
        std::vector<uint8_t> view(size_t(stride) * (vh + 1) + 3);
        // A bottom-up view starts at its last row and steps back: with vw = 20 and vh = 10 the
        // stride is 61, the start is 61 * 9 = 549 and the tenth row lands at offset 0. With vh of
        // 0 or 1 both choices give offset 0, and the test below then passes a positive stride.
        uint8_t *start = in.byte() & 1 ? view.data() : view.data() + size_t(stride) * (vh > 0 ? vh - 1 : 0);
        MUR_Render(start, start == view.data() ? stride : -stride, in.coord(), in.coord(), in.coord(), in.coord());
        break;
      }
      case 27: MUR_EnableMask(in.byte()); break;
      case 28: MUR_InvertMask(); break;
      case 29: MUR_ClearMask(in.any(), in.any(), in.any()); break;
      case 30: MUR_CreateMaskFromRGBAImageHueRange(buf.data(), in.byte(), in.byte(), in.byte(), in.any(), in.byte()); break;
      // Dividing by 7 gives fractions as well as whole numbers, and small() / 50 runs from -0.16
      // to 1.42, past both ends of 0 to 1.
      case 31: MUR_CreateMaskFromRGBAImageHSLRange(buf.data(), in.byte(), in.byte(), in.byte(), double(in.any()) / 7.0,
                                                   double(in.small()) / 50.0, double(in.small()) / 50.0, in.byte());
        break;
      case 32: MUR_CreateImageFromMask(); MUR_CreateMaskFromImageLuma(); break;
      case 33: MUR_LoadMask(buf.data(), docW * 3, in.coord(), in.coord()); break;
      case 34: {
        const int32_t bw = in.byte() % 70, bh = in.byte() % 70;
        // Room for bw + 1 by bh + 1 pixels, enough even when the far edges count as part of the
        // rectangle.
        std::vector<uint8_t> dst(size_t(bw + 1) * (bh + 1) * 4 + 4);
        const int32_t x0 = in.coord(), y0 = in.coord();
        // The far corner is added as unsigned because x0 near INT32_MAX would overflow a signed
        // sum, which is undefined. The wrapped result may be negative, giving the call a reversed
        // rectangle: 0x7FFFFFFF + 1 becomes INT32_MIN.
        MUR_ApplyMaskToAlphaRect_RGBA32(dst.data(), (bw + 1) * 4, x0, y0, int32_t(uint32_t(x0) + uint32_t(bw)),
                                        int32_t(uint32_t(y0) + uint32_t(bh)));
        break;
      }
      case 35: MUR_CreateTexture(slot); break;
      case 36: MUR_DeleteTexture(); break;
      case 37: {
        const int32_t nw = in.byte() % 65, nh = in.byte() % 65;
        MUR_NewSize(nullptr, nw, nh, in.byte() % 33, 0);
        docW = nw, docH = nh;
        break;
      }
      case 38: MUR_SetAlphaLayerOpacity(in.small()); break;
      case 39: MUR_AdjustRGBA32ByMaskAndTexture(buf.data(), in.small(), in.small()); break;
      case 40: {
        const uint8_t pick = in.byte();
        // 0 passes no name, 1 the 53-character one, and the rest index kModes, so 2 gives Overlay.
        MUR_CreatePaintLayer(in.small() * 2, pick == 0 ? nullptr : pick == 1 ? kLongName : kModes[pick % 15]);
        break;
      }
      case 41: in.byte() & 1 ? MUR_ClearPaintLayer() : MUR_ClearPaintLayer_old(); break;
      case 42: MUR_DeletePaintLayer(); break;
      case 43: MUR_BlurPaintLayerAlpha(); break;
      case 44: {
        const uint8_t pick = in.byte() % 3;
        if (pick == 0) MUR_InvertAlpha(slot);
        else if (pick == 1) MUR_SetLayerAlpha(slot, in.any());
        else MUR_NormalizeLayerAlpha(slot);
        break;
      }
      case 45:
        if (in.byte() & 1) MUR_InvertAlpha_RGBA32(buf.data());
        else MUR_SetAlphaFromRGBAImageColor(buf.data(), in.coord(), in.coord(), in.coord());
        break;
      case 46: MUR_SetColorAlpha(in.any(), in.any(), in.any()); break;
      case 47: {
        const int32_t bw = in.byte() % 70, bh = in.byte() % 70;
        std::vector<uint8_t> px(size_t(bw) * bh * 4 + 4, in.byte());
        if (in.byte() & 1) MUR_SetColorAlphaRGBABuf(px.data(), bw, bh, in.any(), in.any(), in.any());
        else MUR_SetColorRGBABuf(px.data(), bw, bh, in.any(), in.any(), in.any());
        break;
      }
      // The brush: sizes and settings outlive documents, so any order of
      // these with the document calls above must stay inside the planes.
      case 48: MUR_SetSize(in.byte() & 1 ? in.small() : in.any()); break;
      case 49: MUR_SetScaleSize(in.coord()); break;
      case 50: {
        const float strengths[] = {1.0f, 0.5f, 0.0f, 2.0f, -1.0f, 1e30f};
        MUR_SetTool(strengths[in.byte() % 6], in.small(), in.any(), in.any(), in.any(), in.small(), in.small(),
                    in.small() * 4, in.small() * 4, in.byte(), 0, in.byte(), 0, in.byte() & 1 ? "" : "/no/such",
                    "", in.small());
        break;
      }
      case 51: {
        const int32_t mixTypes[] = {32, 33, 0, 34, 42, 43, 44, 47, 48, 249, 252, 253, 256, 259, 261, 295, 340, 387, 100, -5};
        MUR_SetMixMode(mixTypes[in.byte() % 20], in.small() * 5);
        break;
      }
      case 52: {
        const uint8_t pick = in.byte() % 8;
        if (pick == 0) MUR_SetRotateBrushMode(in.byte() & 1, in.any());
        else if (pick == 1) MUR_SetPixColorVary(in.small());
        else if (pick == 2) MUR_SetPixLumVary(in.small() * 8);
        else if (pick == 3) MUR_SetColorVary(in.small() * 4);
        else if (pick == 4) MUR_SetBlendStrength(in.small() * 4), MUR_SetBlendRemix(in.byte());
        else if (pick == 5) MUR_SetAlpha(in.small() * 2), MUR_SetDensity(in.any());
        else if (pick == 6) MUR_SetImageBrushMode(in.byte() & 1), MUR_SetSolidBrushMode(in.byte() & 1);
        else MUR_SetBlobLocked(in.byte() & 1), MUR_SetColorLocked(in.byte() & 1), MUR_SetAlphaLevel(in.any());
        break;
      }
      case 53: {
        const uint8_t pick = in.byte() % 4;
        if (pick == 0) MUR_TempDisableBlend();
        else if (pick == 1) MUR_SetEraseModeOn();
        else if (pick == 2) MUR_SetMaskMakerOn();
        else MUR_DecDrawingLength();
        break;
      }
      case 54: MUR_DrawDabGrit(in.coord(), in.coord(), in.any(), in.any(), in.any()); break;
      case 55: MUR_DrawDabGritMask(in.coord(), in.coord()); break;
      case 56: {
        const uint8_t pick = in.byte() % 4;
        if (pick == 0) MUR_SetUndoLevels(in.small());
        else if (pick == 1) MUR_SetUndoMB(in.byte() & 1 ? 0 : in.small());
        else if (pick == 2) MUR_PauseUndo();
        else MUR_ResumeUndo();
        break;
      }
      case 57: MUR_SaveUndoBuffer(in.byte() & 1, in.byte() & 1); break;
      case 58: {
        const uint8_t pick = in.byte() % 4;
        if (pick == 0) MUR_Undo();
        else if (pick == 1) MUR_Redo();
        else if (pick == 2) MUR_ReduceUndo(in.small() * 10);
        else MUR_ClearUndo();
        break;
      }
      // Blend-buffer pickups around the brush square; buf holds any
      // document-sized RGBA64 image.
      case 59: {
        // The width is either -32 to 284 in steps of 4 or any 32 bits, so it may be negative or
        // far larger than the document.
        const int32_t x = in.coord(), y = in.coord(), w = in.byte() & 1 ? in.small() * 4 : in.any();
        switch (in.byte() % 7) {
          case 0: MUR_DoCopyBlendBuffer(x, y, buf.data(), w, in.byte()); break;
          case 1: MUR_CopyBlendBufferSurface(x, y, w, in.byte()); break;
          case 2: MUR_CopyBlendBufferLayer(slot, x, y, w); break;
          case 3: MUR_CopyBlendBufferUnderLayer(x, y, w); break;
          case 4: MUR_CopyBlendBufferHistory(x, y, w); break;
          case 5: MUR_CopyBlendBufferTrace(x, y, w); break;
          default: MUR_DoCopyBlendBufferMask(x, y, w); break;
        }
        break;
      }
      case 60: {
        const int32_t x = in.coord(), y = in.coord(), w = in.byte() & 1 ? in.small() * 4 : in.any();
        switch (in.byte() % 6) {
          case 0: MUR_DoMixBlendBuffer(x, y, buf.data(), w); break;
          case 1: MUR_MixBlendBufferSurface(x, y, w); break;
          case 2: MUR_MixBlendBufferLayer(slot, x, y, w); break;
          case 3: MUR_MixBlendBufferUnderLayer(x, y, w); break;
          case 4: MUR_MixBlendBufferHistory(x, y, w); break;
          default: MUR_MixBlendBufferTrace(x, y, w); break;
        }
        break;
      }
      case 61: {
        const uint8_t pick = in.byte() % 4;
        if (pick == 0) MUR_DoColorBlendBuffer(in.coord(), in.coord(), in.any(), in.any(), in.any(), 0, in.any());
        else if (pick == 1) MUR_ClearBlendBuffer();
        else if (pick == 2) MUR_FillBlendBuffer(in.any(), in.any(), in.any(), in.any());
        else MUR_FilterBlendBuffer(288 + in.byte() % 6, in.byte() & 1 ? in.small() * 2 : in.any());
        break;
      }
      case 62: faultRowCall(in); break;
      case 63: hostileRowCall(in); break;
    }
    // A table call may re-size the document; the buffers above hold 64 x 64.
    docW = mur::engine().doc.width, docH = mur::engine().doc.height;
    if (docW > 64 || docH > 64) {
      // The assignments inside the call keep docW and docH equal to the size asked for, so the
      // next step's strides match it.
      MUR_DeleteImage();
      MUR_CreateImage(nullptr, docW = hard::kW, docH = hard::kH, hard::kBrush, 0);
    }
  }
  // libFuzzer runs many inputs in one process, so the document and the settings that outlive it
  // are dropped here. Otherwise a result could depend on earlier inputs and a saved crash might
  // not replay.
  MUR_DeleteImage();
  hard::resetProcessState();
  return 0;
}
