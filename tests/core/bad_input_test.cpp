// Bad input to the document, layer, pixel and alpha exports: slot numbers outside
// 0-63, empty slots, null pointers, negative or oversized sizes, no document,
// a deleted current layer. Each call does nothing (0 where it has a result)
// and never crashes; the sanitizer build runs this table too.
#include <functional>
#include <string>

#include "support/engine_fixture.h"

namespace mur::test {
namespace {

// One row of a call table. A test walks the rows in order, runs call, compares the result with
// expected and prints what when they differ, so what should name both the export and the bad
// argument.
struct BadCall {
  const char *what;
  // The export runs when a test invokes this, not when the table is built. Building a table
  // therefore leaves the engine alone, and a row sees whatever state the rows before it left
  // behind.
  std::function<int32_t()> call;
  // Not every row expects 0: GetDPIFromFile with a null path has to answer 72, its fallback
  // resolution.
  int32_t expected;  // the result, or 0 for calls without one
};

// Adapts an export without a result to the int32_t signature of BadCall. The 0 comes from here and
// not from the engine, so for such a row the comparison holds as soon as the call returns. What
// the call did to the document is covered by the checks a test makes after its loop.
int32_t none(std::function<void()> f) {
  f();
  return 0;
}

// Builds the rows that are bad input whether or not a document exists. Slots 64, 70, 99 and the
// negative ones lie outside the range, and slot 9 is one that no test here fills. Slot 2 is empty
// in the run without a document but live in the run with one, so there a row such as "GetLayerData
// null" gets past the slot check and has only its pointer to stop it. A new row must not use slot
// 9 as a valid layer.
std::vector<BadCall> badCalls() {
  // Static for two reasons: the lambdas can name it without a capture, and it is still there when
  // they run, after this function has returned. Its 64 bytes are exactly 4 rows of 4 RGBA32 pixels
  // with the stride of 16 that many rows pass (4 * 16 = 64). It is shared by all runs of the table
  // and is not reset between them.
  static uint8_t buf[64] = {};
  // An int32_t view of the same bytes for the four extent results, out to out + 3, 16 bytes in
  // all. Unlike buf this is a local pointer, so the lambdas that use it have to capture it by
  // value; a reference would dangle once the table is returned.
  int32_t *out = reinterpret_cast<int32_t *>(buf);
  // The order of the rows matters, because settings made by one stay in force for the next.
  // SetBlendStrength with 128 comes before the blend-buffer rows and SetBlendStrength with 0
  // closes the table, so a new pickup or mix row belongs between those two. In the same way
  // SetUndoLevels with -3 precedes the rows that save, undo and redo.
  return {
      {"CreateLayer 64", [] { return MUR_CreateLayer(64, 4, 4); }, 0},
      {"CreateLayer -1", [] { return MUR_CreateLayer(-1, 4, 4); }, 0},
      {"CreateLayer negative width", [] { return MUR_CreateLayer(3, -4, 4); }, 0},
      {"CreateLayer huge", [] { return MUR_CreateLayer(3, 1 << 30, 1 << 30); }, 0},
      {"DeleteLayer 64", [] { return none([] { MUR_DeleteLayer(64); }); }, 0},
      {"DeleteLayer -1", [] { return none([] { MUR_DeleteLayer(-1); }); }, 0},
      {"SetLayer 99", [] { return none([] { MUR_SetLayer(99); }); }, 0},
      {"SetLayer empty", [] { return none([] { MUR_SetLayer(9); }); }, 0},
      {"SetLayerOptions -2", [] { return none([] { MUR_SetLayerOptions(-2, 1, 1, 100, "Normal"); }); }, 0},
      {"SetLayerOptions null name", [] { return none([] { MUR_SetLayerOptions(9, 1, 0, 100, nullptr); }); }, 0},
      {"SetLayerOptions unknown name", [] { return none([] { MUR_SetLayerOptions(9, 1, 0, 100, "Nrmal"); }); }, 0},
      {"SwapLayers out of range", [] { return none([] { MUR_SwapLayers(0, 64); }); }, 0},
      {"GetLayerData null", [] { return none([] { MUR_GetLayerData(nullptr, 2); }); }, 0},
      {"GetLayerData 70", [] { return none([] { MUR_GetLayerData(buf, 70); }); }, 0},
      {"SetLayerData empty", [] { return none([] { MUR_SetLayerData(buf, 9); }); }, 0},
      {"CopyLayerData -1", [] { return none([] { MUR_CopyLayerData(-1, 2); }); }, 0},
      {"FindDataExtents 64", [out] { return none([out] { MUR_FindDataExtentsLayer(64, out, out + 1, out + 2, out + 3); }); }, 0},
      {"FindDataExtents null", [] { return none([] { MUR_FindDataExtentsLayer(2, nullptr, nullptr, nullptr, nullptr); }); }, 0},
      {"CreateTexture 64", [] { return none([] { MUR_CreateTexture(64); }); }, 0},
      {"CreateTexture empty", [] { return none([] { MUR_CreateTexture(9); }); }, 0},
      {"LoadRGBA32Layer null", [] { return none([] { MUR_LoadRGBA32Layer(nullptr, 16, 2, 0, 0, 4, 4, 1); }); }, 0},
      {"LoadRGBA32Layer 64", [] { return none([] { MUR_LoadRGBA32Layer(buf, 16, 64, 0, 0, 4, 4, 0); }); }, 0},
      {"LoadRGBA32Layer outside", [] { return none([] { MUR_LoadRGBA32Layer(buf, 16, 2, 1 << 30, -(1 << 30), 4, 4, 0); }); }, 0},
      {"LoadRGBA32Layer negative size", [] { return none([] { MUR_LoadRGBA32Layer(buf, 16, 2, 0, 0, -4, -4, 0); }); }, 0},
      {"LoadRGBA32Layer huge size", [] { return none([] { MUR_LoadRGBA32Layer(buf, 0, 2, INT32_MIN, INT32_MIN, INT32_MAX, 1, 0); }); }, 0},
      {"LoadRGBA32 null", [] { return none([] { MUR_LoadRGBA32(nullptr, 16, 1); }); }, 0},
      {"LoadRGBA32Into 64", [] { return none([] { MUR_LoadRGBA32Into(buf, 16, 64, 0, 0, 4, 4); }); }, 0},
      {"LoadRGB24 null", [] { return none([] { MUR_LoadRGB24(nullptr, 12, 1); }); }, 0},
      {"LoadRGB24ToAlpha null", [] { return none([] { MUR_LoadRGB24ToAlpha(nullptr, 12, 1); }); }, 0},
      {"Load null", [] { return none([] { MUR_Load(nullptr, 12, 4, 4); }); }, 0},
      {"Load negative size", [] { return none([] { MUR_Load(buf, 12, -4, -4); }); }, 0},
      {"LoadRGBA32Layer_BAD null", [] { return none([] { MUR_LoadRGBA32Layer_BAD(nullptr, 16, 2, 4, 4, 1); }); }, 0},
      {"LoadRGBA32Layer_BAD 64", [] { return none([] { MUR_LoadRGBA32Layer_BAD(buf, 16, 64, 4, 4, 1); }); }, 0},
      {"SetRGBA64Layer null", [] { return none([] { MUR_SetRGBA64Layer(nullptr, 32, 2); }); }, 0},
      {"SetRGBA64Layer 64", [] { return none([] { MUR_SetRGBA64Layer(buf, 32, 64); }); }, 0},
      {"GetRGB24 null", [] { return none([] { MUR_GetRGB24(nullptr, 12); }); }, 0},
      {"GetRGB24Layer 64", [] { return none([] { MUR_GetRGB24Layer(buf, 12, 64); }); }, 0},
      {"GetRGBA32Layer -1", [] { return none([] { MUR_GetRGBA32Layer(buf, 16, -1); }); }, 0},
      {"GetRGBA64Layer empty", [] { return none([] { MUR_GetRGBA64Layer(buf, 32, 9); }); }, 0},
      {"GetRGBA64LayerRect outside", [] { return none([] { MUR_GetRGBA64LayerRect(buf, 32, 2, -100, -100, 4, 4); }); }, 0},
      {"GetRGBA64LayerRect null", [] { return none([] { MUR_GetRGBA64LayerRect(nullptr, 32, 2, 0, 0, 4, 4); }); }, 0},
      {"GetRGB24FromRGBA64Rect null", [] { return none([] { MUR_GetRGB24FromRGBA64Rect(nullptr, 12, buf, 32, 0, 0, 4, 4); }); }, 0},
      {"GetRGBA32FromRGBA64 negative", [] { return none([] { MUR_GetRGBA32FromRGBA64(buf, 16, -4, -4, buf, 32); }); }, 0},
      {"RGBA64RectToRGBA32 null", [] { return none([] { MUR_RGBA64RectToRGBA32(nullptr, 0, 0, 4, 4, 4, 0, buf); }); }, 0},
      {"RGBA64RectToRGBA24 null dst", [] { return none([] { MUR_RGBA64RectToRGBA24(buf, 0, 0, 4, 4, 4, 0, nullptr); }); }, 0},
      {"SetPixelRGB24 outside", [] { return none([] { MUR_SetPixelRGB24(buf, 12, -1, 1 << 20, 1, 1, 1); }); }, 0},
      {"SetPixelRGB24 null", [] { return none([] { MUR_SetPixelRGB24(nullptr, 12, 0, 0, 1, 1, 1); }); }, 0},
      {"ClearRGBA64 null", [] { return none([] { MUR_ClearRGBA64(nullptr, 32, 1, 1, 1, 1); }); }, 0},
      {"ClearRGBA32 null", [] { return none([] { MUR_ClearRGBA32(nullptr, 16, 1, 1, 1, 1); }); }, 0},
      {"ClearRGBA32Buf negative", [] { return none([] { MUR_ClearRGBA32Buf(buf, -3, -3, 1, 1, 1, 1); }); }, 0},
      {"GetRGBAAt null", [] { return MUR_GetRGBAAt(0, 0, nullptr); }, 0},
      {"GetColorAt null", [] { return MUR_GetColorAt(0, 0, nullptr); }, 0},
      {"GetRGBAAtLayer 64", [] { return MUR_GetRGBAAtLayer(0, 0, 64); }, 0},
      {"GetColorAtLayer empty", [] { return MUR_GetColorAtLayer(0, 0, 9); }, 0},
      {"GetColorAtLayer -7", [] { return MUR_GetColorAtLayer(0, 0, -7); }, 0},
      {"GetRGBAAtTrace no trace", [] { return MUR_GetRGBAAtTrace(0, 0); }, 0},
      {"GetColorAtHistory nothing to undo", [] { return MUR_GetColorAtHistory(0, 0); }, 0},
      {"AdjustRGBA32 null", [] { return none([] { MUR_AdjustRGBA32ByMaskAndTexture(nullptr, 4, 4); }); }, 0},
      {"AdjustRGBA32 negative", [] { return none([] { MUR_AdjustRGBA32ByMaskAndTexture(buf, -4, -4); }); }, 0},
      {"Memcpy negative", [] { return none([] { MUR_Memcpy(buf, buf + 8, -5); }); }, 0},
      {"CreateBlobFromImage 64", [] { return none([] { MUR_CreateBlobFromImage(64, 1); }); }, 0},
      {"CreateBlobFromImage empty", [] { return none([] { MUR_CreateBlobFromImage(9, 0); }); }, 0},
      {"SetSize huge", [] { return none([] { MUR_SetSize(1 << 30); }); }, 0},
      {"SetScaleSize huge", [] { return none([] { MUR_SetScaleSize(1 << 30); }); }, 0},
      {"SetPixColorVary", [] { return none([] { MUR_SetPixColorVary(7); }); }, 0},
      {"SetPixLumVary", [] { return none([] { MUR_SetPixLumVary(7); }); }, 0},
      {"SetBrushShape null", [] { return none([] { MUR_SetBrushShape(nullptr, 0); }); }, 0},
      {"SetBrushShape_ORIGINAL unreadable", [] { return none([] { MUR_SetBrushShape_ORIGINAL("/no/such", 0); }); }, 0},
      {"SetTool negative dot size", [] {
         // Both thresholds are 255, the setting at which every cell counts as a grain, so only the
         // dot size of -3 can hold the grit back. The null texture and null shape are tried in the
         // same call.
         return none([] { MUR_SetTool(1.0f, -3, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, 0); });
       }, 0},
      {"SetTool huge dot size", [] {
         // Twice this dot size no longer fits in 32 bits, and placing dots takes twice the size
         // off the length of the random table, so the row exercises that arithmetic at its limit.
         // It also combines a strength of 1e30, inversion, a texture path that cannot be read and
         // a shape name that is no path to a real file.
         return none([] { MUR_SetTool(1e30f, INT32_MAX, 255, 255, 255, 0, 0, 0, 0, 0, 0, 1, 0, "/no/such", "x", 0); });
       }, 0},
      {"SetSize negative", [] { return none([] { MUR_SetSize(-5); }); }, 0},
      {"IPLCrop empty far", [] { return none([] { MUR_IPLCrop(INT32_MAX, INT32_MIN, INT32_MAX, INT32_MAX); }); }, 0},
      {"IPLResizePage null anchor", [] { return none([] { MUR_IPLResizePage(0, 48, nullptr); }); }, 0},
      {"IPLResizePage huge", [] { return none([] { MUR_IPLResizePage(INT32_MAX, INT32_MAX, "MC"); }); }, 0},
      {"IPLPan no buffers", [] { return none([] { MUR_IPLPan(INT32_MIN, INT32_MAX, 2, 0, 0, 0, 0, 1); }); }, 0},
      {"IPLSetSrcBuffer32 null", [] { return none([] { MUR_IPLSetSrcBuffer32(nullptr); }); }, 0},
      {"ReadFromFile null", [] { return MUR_ReadFromFile(nullptr); }, 0},
      {"GetDPIFromFile null", [] { return MUR_GetDPIFromFile(nullptr); }, 72},
      {"WriteToFileRGB24 null", [] { return MUR_WriteToFileRGB24(nullptr, 4, 4, "/tmp/x.png", ".png", 72); }, 0},
      {"SavePageToFileRGB24 null", [] { return MUR_SavePageToFileRGB24(nullptr, ".png", 72); }, 0},
      {"GetResizedNewRGBA24 negative", [] { return none([] { MUR_GetResizedNewRGBA24(buf, -5, -5); }); }, 0},
      {"SetUndoLevels negative", [] { return none([] { MUR_SetUndoLevels(-3); }); }, 0},
      {"SaveUndoBuffer", [] { return none([] { MUR_SaveUndoBuffer(1, 1); }); }, 0},
      {"Undo", [] { return none([] { MUR_Undo(); }); }, 0},
      {"Redo", [] { return none([] { MUR_Redo(); }); }, 0},
      {"ReduceUndo negative", [] { return none([] { MUR_ReduceUndo(-100); }); }, 0},
      {"SaveUndoBackBuffer 64", [] { return none([] { MUR_SaveUndoBackBuffer(64); }); }, 0},
      {"SetUndoMB negative", [] { return none([] { MUR_SetUndoMB(INT32_MIN); }); }, 0},
      {"SetScaleSize negative", [] { return none([] { MUR_SetScaleSize(-5); }); }, 0},
      {"ClearPaintLayer absent", [] { return none([] { MUR_ClearPaintLayer(); }); }, 0},
      {"ClearPaintLayer_old absent", [] { return none([] { MUR_ClearPaintLayer_old(); }); }, 0},
      {"BlurPaintLayerAlpha absent", [] { return none([] { MUR_BlurPaintLayerAlpha(); }); }, 0},
      {"DeletePaintLayer absent", [] { return none([] { MUR_DeletePaintLayer(); }); }, 0},
      {"InvertAlpha 64", [] { return none([] { MUR_InvertAlpha(64); }); }, 0},
      {"InvertAlpha -1", [] { return none([] { MUR_InvertAlpha(-1); }); }, 0},
      {"InvertAlpha empty", [] { return none([] { MUR_InvertAlpha(9); }); }, 0},
      {"InvertAlpha_RGBA32 null", [] { return none([] { MUR_InvertAlpha_RGBA32(nullptr); }); }, 0},
      {"SetLayerAlpha 64", [] { return none([] { MUR_SetLayerAlpha(64, 7); }); }, 0},
      {"SetLayerAlpha empty", [] { return none([] { MUR_SetLayerAlpha(9, 7); }); }, 0},
      {"NormalizeLayerAlpha -3", [] { return none([] { MUR_NormalizeLayerAlpha(-3); }); }, 0},
      {"NormalizeLayerAlpha empty", [] { return none([] { MUR_NormalizeLayerAlpha(9); }); }, 0},
      {"SetColorAlphaRGBABuf null", [] { return none([] { MUR_SetColorAlphaRGBABuf(nullptr, 4, 4, 1, 2, 3); }); }, 0},
      {"SetColorAlphaRGBABuf negative", [] { return none([] { MUR_SetColorAlphaRGBABuf(buf, -4, -4, 1, 2, 3); }); }, 0},
      {"SetColorRGBABuf null", [] { return none([] { MUR_SetColorRGBABuf(nullptr, 4, 4, 1, 2, 3); }); }, 0},
      {"SetColorRGBABuf zero height", [] { return none([] { MUR_SetColorRGBABuf(buf, 4, 0, 1, 2, 3); }); }, 0},
      {"SetAlphaFromRGBAImageColor null", [] { return none([] { MUR_SetAlphaFromRGBAImageColor(nullptr, 0, 0, 0); }); }, 0},
      {"RLECompressRGBA64ToRGBA32 null", [] { return MUR_RLECompressRGBA64ToRGBA32(nullptr, buf, 4); }, 0},
      {"RLECompressRGBA64ToRGBA32 negative", [] { return MUR_RLECompressRGBA64ToRGBA32(buf, buf + 32, -4); }, 0},
      {"RLECompressG16ToG8 null", [] { return MUR_RLECompressG16ToG8(buf, nullptr, 4); }, 0},
      {"RLECompressG16ToG8 zero", [] { return MUR_RLECompressG16ToG8(buf, buf + 32, 0); }, 0},
      {"RLEUncompressRGBA32ToRGBA64 null", [] { return none([] { MUR_RLEUncompressRGBA32ToRGBA64(nullptr, buf, 4); }); }, 0},
      {"RLEUncompressG8ToG16 negative", [] { return none([] { MUR_RLEUncompressG8ToG16(buf, buf, INT32_MIN); }); }, 0},
      {"GetRGBA32LayerLineRLE 64", [] { return MUR_GetRGBA32LayerLineRLE(buf, 64, 0); }, 0},
      {"GetRGBA32LayerLineRLE empty", [] { return MUR_GetRGBA32LayerLineRLE(buf, 9, 0); }, 0},
      {"GetRGBA32LayerLineRLE row -1", [] { return MUR_GetRGBA32LayerLineRLE(buf, 2, -1); }, 0},
      {"GetRGBA32LayerLineRLE row past", [] { return MUR_GetRGBA32LayerLineRLE(buf, 2, 1 << 20); }, 0},
      {"GetRGBA32LayerLineRLE null", [] { return MUR_GetRGBA32LayerLineRLE(nullptr, 2, 0); }, 0},
      {"PutRGBA32LayerLineRLE -1", [] { return none([] { MUR_PutRGBA32LayerLineRLE(buf, -1, 0); }); }, 0},
      {"PutRGBA32LayerLineRLE row past", [] { return none([] { MUR_PutRGBA32LayerLineRLE(buf, 2, INT32_MAX); }); }, 0},
      {"PutRGBA32LayerLineRLE null", [] { return none([] { MUR_PutRGBA32LayerLineRLE(nullptr, 2, 0); }); }, 0},
      {"GetMaskLineRLE row -1", [] { return MUR_GetMaskLineRLE(buf, -1); }, 0},
      {"GetMaskLineRLE row past", [] { return MUR_GetMaskLineRLE(buf, 48); }, 0},
      {"GetMaskLineRLE null", [] { return MUR_GetMaskLineRLE(nullptr, 0); }, 0},
      {"PutMaskLineRLE row past", [] { return none([] { MUR_PutMaskLineRLE(buf, 48); }); }, 0},
      {"PutMaskLineRLE null", [] { return none([] { MUR_PutMaskLineRLE(nullptr, 0); }); }, 0},
      {"GetRGBA32LayerCompressed 64", [] { return MUR_GetRGBA32LayerCompressed(buf, 0, 64, 64, 6); }, 0},
      {"GetRGBA32LayerCompressed empty", [] { return MUR_GetRGBA32LayerCompressed(buf, 0, 64, 9, 6); }, 0},
      {"GetRGBA32LayerCompressed null", [] { return MUR_GetRGBA32LayerCompressed(nullptr, 0, 64, 2, 6); }, 0},
      {"GetRGBA32LayerCompressed no room", [] { return MUR_GetRGBA32LayerCompressed(buf, 0, -64, 2, 6); }, 0},
      {"LoadRGBA32LayerCompressed 64", [] { return none([] { MUR_LoadRGBA32LayerCompressed(buf, 0, 64, 64); }); }, 0},
      {"LoadRGBA32LayerCompressed empty", [] { return none([] { MUR_LoadRGBA32LayerCompressed(buf, 0, 64, 9); }); }, 0},
      {"LoadRGBA32LayerCompressed null", [] { return none([] { MUR_LoadRGBA32LayerCompressed(nullptr, 0, 64, 2); }); }, 0},
      {"LoadRGBA32LayerCompressed negative", [] { return none([] { MUR_LoadRGBA32LayerCompressed(buf, 0, -1, 2); }); }, 0},
      {"LoadRGBA32LayerCompressed garbage", [] { return none([] { MUR_LoadRGBA32LayerCompressed(buf, 0, 64, 2); }); }, 0},
      // Blend-buffer pickups run only with a blend strength; the size set
      // above is beyond any maximum brush size.
      {"SetBlendStrength", [] { return none([] { MUR_SetBlendStrength(128); }); }, 0},
      {"DoCopyBlendBuffer null", [] { return none([] { MUR_DoCopyBlendBuffer(0, 0, nullptr, 0, 0); }); }, 0},
      {"CopyBlendBufferLayer 64", [] { return none([] { MUR_CopyBlendBufferLayer(64, 0, 0, 0); }); }, 0},
      {"CopyBlendBufferLayer empty", [] { return none([] { MUR_CopyBlendBufferLayer(9, 0, 0, 0); }); }, 0},
      {"CopyBlendBufferTrace no trace", [] { return none([] { MUR_CopyBlendBufferTrace(0, 0, 0); }); }, 0},
      {"CopyBlendBufferSurface far", [] { return none([] { MUR_CopyBlendBufferSurface(INT32_MIN, INT32_MAX, 999, 1); }); }, 0},
      {"CopyBlendBufferHistory far", [] { return none([] { MUR_CopyBlendBufferHistory(INT32_MAX, INT32_MIN, -9); }); }, 0},
      {"DoCopyBlendBufferMask far", [] { return none([] { MUR_DoCopyBlendBufferMask(INT32_MAX, INT32_MAX, INT32_MIN); }); }, 0},
      {"DoMixBlendBuffer null", [] { return none([] { MUR_DoMixBlendBuffer(0, 0, nullptr, 128); }); }, 0},
      {"MixBlendBufferLayer -1", [] { return none([] { MUR_MixBlendBufferLayer(-1, 0, 0, 128); }); }, 0},
      {"MixBlendBufferTrace no trace", [] { return none([] { MUR_MixBlendBufferTrace(0, 0, 128); }); }, 0},
      {"MixBlendBufferUnderLayer far", [] { return none([] { MUR_MixBlendBufferUnderLayer(INT32_MIN, 0, INT32_MAX); }); }, 0},
      {"DoColorBlendBuffer huge", [] { return none([] { MUR_DoColorBlendBuffer(INT32_MAX, 0, INT32_MAX, INT32_MIN, 999, 0, INT32_MAX); }); }, 0},
      {"FillBlendBuffer huge", [] { return none([] { MUR_FillBlendBuffer(INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN); }); }, 0},
      {"FilterBlendBuffer huge level", [] { return none([] { MUR_FilterBlendBuffer(291, INT32_MAX); }); }, 0},
      {"SetBlendStrength 0", [] { return none([] { MUR_SetBlendStrength(0); }); }, 0},
  };
}

// Calls on the current layer give 0 / do nothing while there is none.
std::vector<BadCall> currentLayerCalls() {
  // Room for 64 x 48 pixels of 8 bytes, 24576 bytes. The rows pass strides of 64 * 4 and 64 * 3,
  // so 48 such rows need 12288 or 9216 bytes and fit. It is static for the same reason as the
  // buffer of the other table: the lambdas outlive this function.
  static uint8_t buf[64 * 48 * 8] = {};
  // The arguments here are valid; what makes the calls bad is the lack of a current layer. That is
  // why they are kept out of badCalls: with a layer selected, Clear or LoadRGBA32 would rightly
  // overwrite pixels, and the test that checks a marker pixel after the loop would fail.
  return {
      {"LoadRGBA32", [] { return none([] { MUR_LoadRGBA32(buf, 64 * 4, 0); }); }, 0},
      {"LoadRGB24", [] { return none([] { MUR_LoadRGB24(buf, 64 * 3, 0); }); }, 0},
      {"LoadRGB24ToAlpha", [] { return none([] { MUR_LoadRGB24ToAlpha(buf, 64 * 3, 0); }); }, 0},
      {"Load", [] { return none([] { MUR_Load(buf, 64 * 3, 64, 48); }); }, 0},
      {"GetRGB24", [] { return none([] { MUR_GetRGB24(buf, 64 * 3); }); }, 0},
      {"GetRGB24FromAlpha", [] { return none([] { MUR_GetRGB24FromAlpha(buf, 64 * 3); }); }, 0},
      {"GetRGBA32", [] { return none([] { MUR_GetRGBA32(buf, 64 * 4); }); }, 0},
      {"Clear", [] { return none([] { MUR_Clear(1, 2, 3, 4); }); }, 0},
      {"ClearMasked", [] { return none([] { MUR_ClearMasked(1, 2, 3, 4); }); }, 0},
      {"ClearMaskedAlpha", [] { return none([] { MUR_ClearMaskedAlpha(1, 2, 3, 4); }); }, 0},
      {"GetRed64", [] { return MUR_GetRed64(1, 1); }, 0},
      {"GetAlpha64", [] { return MUR_GetAlpha64(1, 1); }, 0},
      {"GetRGBAAtSurface", [] { return MUR_GetRGBAAtSurface(1, 1); }, 0},
      {"GetColorAtSurface", [] { return MUR_GetColorAtSurface(1, 1); }, 0},
      {"SetColorAlpha", [] { return none([] { MUR_SetColorAlpha(1, 2, 3); }); }, 0},
  };
}

TEST_F(FreshEngine, BadInputWithoutADocumentDoesNothing) {
  // EXPECT and not ASSERT, so that one failing row does not hide the results of those after it.
  for (const auto &c : badCalls()) EXPECT_EQ(c.call(), c.expected) << c.what;
  // This runs in the same engine right after the first table, so the brush, undo and blend
  // settings left by those rows are still in place.
  for (const auto &c : currentLayerCalls()) EXPECT_EQ(c.call(), c.expected) << c.what;
  // None of the CreateLayer rows, with their bad slots, negative width or huge size, may have left
  // a layer behind.
  EXPECT_EQ(MUR_GetLayerCount(), 0);
  MUR_NewSize(nullptr, -1, -1, -5, 0);  // a re-size with nothing to re-size and a negative brush
  // Nothing is compared after these two calls; returning from them without a document is the whole
  // check.
  MUR_DeleteImage();
}

TEST_F(Document, BadInputWithADocumentDoesNothing) {
  // Slot 2 is the one the table uses as its good slot, so from here on its rows fail on their
  // other arguments and not on an empty slot.
  ASSERT_EQ(MUR_CreateLayer(2, W, H), 1);
  // With a layer selected, rows such as "LoadRGBA32 null" and "GetRGB24 null" can no longer stop
  // at a missing current layer and have to reject the null pointer itself.
  MUR_SetLayer(2);
  // Four different channel values, so that a clear, an inversion, a changed alpha or swapped
  // channels would all show in the comparison below.
  setPx(2, 0, 0, 1, 2, 3, 4);
  for (const auto &c : badCalls()) EXPECT_EQ(c.call(), c.expected) << c.what;
  // This is the check for the rows wrapped in none, whose own comparison says nothing about the
  // pixels. It looks at one pixel, the first of the live layer.
  EXPECT_EQ(pxv(2, 0, 0), (std::vector<uint16_t>{1, 2, 3, 4}));
  // The count has to stay at 1 both ways: no rejected CreateLayer may add a layer, and no
  // DeleteLayer with a bad slot may remove this one.
  EXPECT_EQ(MUR_GetLayerCount(), 1);
  // SetLayer with 99 and with the empty slot 9 must leave the earlier selection alone and not
  // clear it.
  EXPECT_EQ(MUR_GetLayerNum(), 2);
}

TEST_F(Document, CurrentLayerCallsDoNothingBeforeSelectionAndAfterDeletion) {
  ASSERT_EQ(MUR_CreateLayer(2, W, H), 1);
  // Creating a layer does not select it, so the calls still have to answer as if there were none,
  // although slot 2 holds pixels.
  for (const auto &c : currentLayerCalls()) EXPECT_EQ(c.call(), c.expected) << "unselected " << c.what;
  MUR_SetLayer(2);
  // Deleting the selected layer must also end its role as the current one. If the selection still
  // led to the freed pixels, the second loop would read and write released memory.
  MUR_DeleteLayer(2);
  for (const auto &c : currentLayerCalls()) EXPECT_EQ(c.call(), c.expected) << "deleted " << c.what;
}

// After a re-size the layers keep their old, smaller buffers until the host
// re-creates them; whole-document operations must not run past them.
TEST_F(Document, LayersLeftAtTheirOldSizeAreNotOverrun) {
  // Slots 2 and 0 get their pixels before the re-size and are not re-created afterwards, which is
  // the state this test needs. Creating either again after MUR_NewSize would remove the mismatch.
  makeCurrent(2);
  ASSERT_EQ(MUR_CreateLayer(0, W, H), 1);
  // Both sides double, so the document now has four times the pixels of a slot. A point such as (W
  // + 1, H + 1) is inside the document and outside the slot, and that gap is what the calls below
  // probe.
  MUR_NewSize(nullptr, W * 2, H * 2, 32, 0);
  // Big enough for the whole new document at 8 bytes a pixel, the widest format used below. The
  // caller's buffer can therefore never be the one that is too short; an overrun can only be on
  // the side of the slot.
  std::vector<uint8_t> big(size_t(W) * 2 * H * 2 * 8, 0);
  // The results are not compared here: unlike in the other tests a current layer exists, so a
  // value other than 0 can be correct. The loop only shows that the calls stay within the old
  // buffer.
  for (const auto &c : currentLayerCalls()) c.call();
  // The rectangle covers the new document, 2W by 2H, while the slot holds W by H. The strides
  // follow the format: W * 2 * 4 for RGBA32 here, W * 2 * 8 for the two RGBA64 calls that follow.
  MUR_LoadRGBA32Layer(big.data(), W * 2 * 4, 2, 0, 0, W * 2, H * 2, 1);
  MUR_SetRGBA64Layer(big.data(), W * 2 * 8, 2);
  MUR_GetRGBA64Layer(big.data(), W * 2 * 8, 2);
  // Rows and compressed images of the new width do not fit the old slot.
  EXPECT_EQ(MUR_GetRGBA32LayerLineRLE(big.data(), 2, H + 1), 0);
  // Row 0 exists in the old slot, unlike row H + 1 above, so this 0 is due to the width alone: a
  // row of the document is 2W pixels and the slot has only W.
  EXPECT_EQ(MUR_GetRGBA32LayerLineRLE(big.data(), 2, 0), 0);
  // Five bytes for each of the 2W pixels of a new row, all set to 255 so that anything decoded
  // into the slot stands out in the check below.
  std::vector<uint8_t> runs(size_t(W) * 2 * 5, 255);
  // H - 1 is the last row of the old slot. The row number is good, and the call has to refuse
  // because of the row's width; writing 2W pixels from here would run past the end of the buffer.
  MUR_PutRGBA32LayerLineRLE(runs.data(), 2, H - 1);
  // The last pixel of the slot would hold 0xFF00, the byte 255 widened to 16 bits, had the row
  // been written.
  EXPECT_NE(pxv(2, W - 1, H - 1)[0], 0xFF00);
  // The room offered is 8 bytes for each pixel, twice what the RGBA32 image takes before
  // compression, so the 0 comes from the size of the slot and not from a lack of space.
  EXPECT_EQ(MUR_GetRGBA32LayerCompressed(big.data(), 0, int32_t(big.size()), 2, 6), 0);
  MUR_SetLayer(2);
  // The source slot is smaller than the document the texture is made for. There is no result to
  // compare; the call has to finish without reading past the slot.
  MUR_CreateTexture(2);
  // Inside the new document the old-sized slot is not read; outside it, no pixel is.
  EXPECT_EQ(MUR_GetColorAtLayer(W + 1, H + 1, 2), 0);
  // W * 2 is the first column outside the new document. A point out there gives white, 0xFFFFFF,
  // whereas a point inside the document that the slot cannot supply gives 0, so callers can tell
  // the two apart.
  EXPECT_EQ(MUR_GetColorAtLayer(W * 2, 0, 2), 0xFFFFFF);
  EXPECT_EQ(MUR_GetColorAtSurface(-1, 0), 0xFFFFFF);
  // H * 2 is the first row below the document, so the trace query follows the same rule on the
  // vertical side.
  EXPECT_EQ(MUR_GetColorAtTrace(0, H * 2), 0xFFFFFF);
  // The same outside column, but in the empty slot 9: the missing pixels decide before the
  // position does, and the answer is 0 and not white.
  EXPECT_EQ(MUR_GetColorAtLayer(W * 2, 0, 9), 0);  // no pixels
  // The last column that is still inside the document, one less than the column that counts as
  // outside.
  EXPECT_EQ(MUR_GetRGBAAtTrace(W * 2 - 1, 0), 0);
  // A real extent is never negative, so -1 marks the outputs as untouched. Starting from 0 would
  // not do, since 0 is a possible left edge.
  int32_t l = -1, t = -1, r = -1, b = -1;
  MUR_FindDataExtentsLayer(2, &l, &t, &r, &b);
  // Still -1, so the search gave up on the old-sized slot before storing a result.
  EXPECT_EQ(l, -1);
  // Reads through the current layer, slot 2 again: column W + 1 is inside the document but past
  // the old width, so the alpha has to be 0 and not a value from the next row of the buffer.
  EXPECT_EQ(MUR_GetAlpha64(W + 1, 0), 0);
}

}  // namespace
}  // namespace mur::test
