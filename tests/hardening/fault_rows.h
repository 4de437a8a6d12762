// One representative call of every export on the rich document, with the
// failure texts it may leave: the fault-injection table, and calls the
// exports fuzzer strings together. A new export is one row.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "hardening/call_context.h"

namespace mur::hardening {

// Holds one fixed call for each export and what is needed around it, as data that a runner walks.
// For a row the fault test builds a new document and a new Ctx, runs prepare when there is one,
// empties the last error, arms the refusal, runs call and compares the last error with texts.
// Prepare and call share the Ctx: bytes in stream and compressedLength pass from one to the other,
// while undo steps, an open video or a list of PDF pages pass through the engine. The callbacks
// and constants above the table are arguments for its rows.
struct Ctx : HostBuffers {
  // Refers to the one Files object of the program, so what a row writes stays for later rows and
  // runs; several rows write out.png, for one. The inputs pic.png, strip.png, pic.bmp, shape.isl
  // and filter.lua are made once and not made again, so a row must not write, move or delete them.
  // In the fault test buildRichDocument has called Files::get before the Ctx is made, so creating
  // the files adds nothing to the allocations counted for a call.
  const Files &f = Files::get();
  // The number of bytes that the prepare step of the MUR_LoadRGBA32LayerCompressed row got back
  // from packing kNormal into stream; the load takes it as its length. It has to be that number
  // and not stream.size(), since the buffer has 3136 bytes (24 * 16 * 8 + 64) and those after the
  // packed data are no part of it. In other rows it stays 0.
  int32_t compressedLength = 0;
};

// An aggregate filled by position: name, call, texts, then prepare, which can be left off. The two
// function pointers take only lambdas without captures, so what a row needs has to come through
// its Ctx, through the engine or from something at namespace scope. For a new row, choose
// arguments that lead the export into its real work on the document of buildRichDocument, since a
// call that returns at once makes no allocation that could be refused.
struct FaultRow {
  // Must be spelled as the header declares the export, oddities included, as in
  // MUR_IPLDisplacementBummp: HasOneRowForEveryExport looks for each declared name exactly once in
  // the table and for each table name in the header. A missing row, a second row for one export or
  // a mistyped name fails that test. The name also labels the row's failures through SCOPED_TRACE.
  const char *name;
  // The only part whose allocations are counted and refused. It runs many times, each on a newly
  // built document, so it should ask for the same allocations each time. With 3 of them it runs
  // five times: once freely, then with number 1, 2, 3 and 4 refused, where the last finds no
  // fourth and ends the loop. With 100 it runs 45 times: once freely, for 1 to 20, and for 24
  // numbers spread over the rest, from 23 up to 100.
  void (*call)(Ctx &);
  // Compared as whole strings, so the spelling has to be the engine's own, as in "IPLVlipVertical
  // Excpt". An empty last error is accepted for each row, so {} means the export must stay silent
  // whichever allocation is refused. Some rows list a second text for an inner step that leaves
  // its own: MUR_ReadFromFile may end with "ReadFromFile Excpt" or "CreateNewRGBA Excpt". The same
  // list is applied to the run without a refusal.
  std::vector<const char *> texts;     // the failure texts the export may leave
  // Its own allocations are not counted, and a text it leaves is cleared before call runs. It
  // either gives the call something to act on, as MUR_Undo does for MUR_Redo, or takes away what
  // buildRichDocument has made, as MUR_DeleteTexture does for MUR_CreateTexture, so that the call
  // has to build it again. It runs anew for each refused allocation; null skips it.
  void (*prepare)(Ctx &) = nullptr;    // before the seam is armed
};

// Returning 0 lets a long operation go on, where 1 would ask it to stop. The row leaves this
// callback set, so work done on the document after the call may still report to it; it therefore
// ignores both arguments and keeps no state. resetProcessState takes it out again.
inline int32_t progressGoOn(void *, double) { return 0; }
// Answers for a font dialog without a user: it alters one field of the record it is given, in
// place, and leaves the last two arguments alone. The MUR_ChooseFont row sets it in prepare, since
// resetProcessState has removed any earlier chooser and the call would otherwise have none to ask.
inline int32_t chooseBold(void *, MUR_FontRecord *record, int32_t, int32_t *) {
  // 700 is the usual number for bold and 400 for regular. The other fields keep what the caller
  // put in.
  record->weight = 700;
  return 1;
}
// Returns 1 for any picture without reading or keeping the bytes, so nothing has to be freed later
// and the data may go away once it has returned.
inline int32_t publishAll(void *, const void *, int32_t) { return 1; }
// Returns 0 and leaves the buffer untouched, so this host never supplies a picture, even after
// publishAll has taken one.
inline int32_t fetchNone(void *, void *, int32_t) { return 0; }

// The path is put together in one place because prepare makes the file and call renames it, and
// two lambdas without captures share no local. The string is returned by value; its c_str() is
// good to the end of the expression it stands in, which covers the whole MUR_RenameFile call. The
// file has a name of its own so that it can be moved while pic.png stays.
inline std::string renamedFrom(const Ctx &c) { return c.f.dir.file("rename-a.png"); }
// Lies in the same scratch folder as the source, so the rename stays within one file system. Each
// successful rename leaves this file behind for the next run, whose prepare deletes it; the last
// one goes with the folder when the program ends.
inline std::string renamedTo(const Ctx &c) { return c.f.dir.file("rename-b.png"); }

// Drops the message, so that many runs with refused allocations show nothing and wait for nobody.
// Two rows set it, MUR_LuaFilterRun and MUR_SetMessageBoxCallback, and both put null back before
// they return.
inline void quietBox(void *, const char *, const char *) {}
// Takes one text where quietBox takes two, so neither can stand in for the other. Its row sets it
// and puts null back within the same call.
inline void quietDebug(void *, const char *) {}

// At namespace scope because the MUR_SetFontRecord row hands over its address and the lambda
// returns long before the document is done with: the record stays valid for the whole program,
// even if the pointer is kept. The next buildRichDocument puts null back through
// resetProcessState.
inline const MUR_FontRecord kSerif{"Serif", 12, 400, 0};
// Also passed by address, and at namespace scope for the same reason as kSerif. The last member
// can be null since neither callback reads its first argument. The row leaves this host set, so it
// is in force while the document is checked after the call, until resetProcessState passes null.
inline const MUR_ClipboardHost kClipboardHost{publishAll, fetchNone, nullptr};

// Arguments fit the 24 x 16 document that buildRichDocument leaves: kNormal current, the mask on,
// four work buffers, a picture on the clipboard, two saves in the undo history. Host buffers are
// sized for it, so a stride follows from the pixel size: 24 * 4 = 96 bytes for rgba32, 72 for
// rgb24, 192 for rgba64. A rectangle given as 2, 3, 10, 8 reaches at most column 12 and row 11,
// inside the document. A row may leave the document changed or even deleted, as the fault test
// builds it anew for each run.
inline const std::vector<FaultRow> kFaultRows = {
    // Document lifecycle, last error, host memory
    {"MUR_CreateImage", [](Ctx &) { MUR_CreateImage(nullptr, kW + 2, kH + 1, kBrush, 0); }, {"CreateImage Excpt", "MakeRandArrayByte Excpt"}},
    {"MUR_NewSize", [](Ctx &) { MUR_NewSize(nullptr, kW - 4, kH + 3, kBrush + 4, 0); }, {"NewSize Excpt", "MakeRandArrayByte Excpt"}},
    {"MUR_DeleteImage", [](Ctx &) { MUR_DeleteImage(); }, {"DeleteImage Excpt"}},
    {"MUR_SetLastError", [](Ctx &) { MUR_SetLastError(""); }, {}},
    {"MUR_SetProgressCallback", [](Ctx &) { MUR_SetProgressCallback(progressGoOn, nullptr); }, {}},
    {"MUR_GetLastError", [](Ctx &) { MUR_GetLastError(); }, {}},
    {"MUR_Alloc", [](Ctx &) { MUR_Free(MUR_Alloc(64)); }, {}},
    {"MUR_Free", [](Ctx &) { MUR_Free(nullptr); }, {}},
    {"MUR_Memcpy", [](Ctx &c) { MUR_Memcpy(c.rgba32.data(), c.rgb24.data(), 64); }, {}},
    {"BankAdrs", [](Ctx &c) { BankAdrs(c.rgba32.data()); }, {}},
    {"MUR_NotifyDisplayChanged", [](Ctx &) { MUR_NotifyDisplayChanged(); }, {}},
    {"MUR_IsDisplayChanged", [](Ctx &) { MUR_IsDisplayChanged(); }, {}},
    {"MUR_SetThreadCount", [](Ctx &) { MUR_SetThreadCount(0); }, {}},
    // Layers
    {"MUR_CreateLayer", [](Ctx &) { MUR_CreateLayer(7, kW, kH); }, {"CreateLayer Excpt"}},
    {"MUR_DeleteLayer", [](Ctx &) { MUR_DeleteLayer(kTexture); }, {"DeleteLayer Excpt"}},
    {"MUR_SetLayer", [](Ctx &) { MUR_SetLayer(kLocked); }, {}},
    {"MUR_GetLayerNum", [](Ctx &) { MUR_GetLayerNum(); }, {}},
    {"MUR_GetLayerCount", [](Ctx &) { MUR_GetLayerCount(); }, {}},
    {"MUR_SetLayerOptions", [](Ctx &) { MUR_SetLayerOptions(kNormal, 1, 1, 60, "Texturize3"); }, {}},
    {"MUR_SwapLayers", [](Ctx &) { MUR_SwapLayers(kNormal, kTexture); }, {}},
    {"MUR_GetLayerData", [](Ctx &c) { MUR_GetLayerData(c.rgba64.data(), kNormal); }, {}},
    {"MUR_SetLayerData", [](Ctx &c) { MUR_SetLayerData(c.rgba64.data(), kLocked); }, {}},
    {"MUR_CopyLayerData", [](Ctx &) { MUR_CopyLayerData(kNormal, kLayerMask); }, {}},
    {"MUR_FindDataExtentsLayer", [](Ctx &) {
       // Results land here and are not looked at: the row asks only that the call returns and
       // leaves the document usable. They are locals and not Ctx fields because no prepare step or
       // other row needs them.
       int32_t l, t, r, b;
       // kNormal was loaded with the gradient, whose alpha is 255 for x below 12 and 120 from
       // there on, so the search meets covered pixels and not an empty layer. The row's list is
       // empty, so a refusal must not leave a text.
       MUR_FindDataExtentsLayer(kNormal, &l, &t, &r, &b);
     }, {}},
    {"MUR_SetAlphaLayerOpacity", [](Ctx &) { MUR_SetAlphaLayerOpacity(40); }, {}},
    {"MUR_CreateTexture", [](Ctx &) { MUR_CreateTexture(kTexture); }, {"CreateTexture Excpt"},
     [](Ctx &) { MUR_DeleteTexture(); }},
    {"MUR_DeleteTexture", [](Ctx &) { MUR_DeleteTexture(); }, {}},
    // Brush and colour settings
    {"MUR_SetColor", [](Ctx &) { MUR_SetColor(10, 20, 30); }, {}},
    {"MUR_SetColor16", [](Ctx &) { MUR_SetColor16(1000, 2000, 3000); }, {}},
    {"MUR_SetColorBanks", [](Ctx &) { MUR_SetColorBanks(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12); }, {}},
    {"MUR_SetRandomSeed", [](Ctx &) { MUR_SetRandomSeed(99); }, {"MakeRandArrayByte Excpt"}},
    {"MUR_SetShapeBlur", [](Ctx &) { MUR_SetShapeBlur(3); }, {}},
    {"MUR_SetBlendStrength", [](Ctx &) { MUR_SetBlendStrength(128); }, {}},
    {"MUR_SetBlendPrimaryColorStrength", [](Ctx &) { MUR_SetBlendPrimaryColorStrength(64); }, {}},
    {"MUR_SetBlendRemix", [](Ctx &) { MUR_SetBlendRemix(1); }, {}},
    {"MUR_SetDensity", [](Ctx &) { MUR_SetDensity(200); }, {}},
    {"MUR_SetAlpha", [](Ctx &) { MUR_SetAlpha(50); }, {}},
    {"MUR_SetColorVary", [](Ctx &) { MUR_SetColorVary(20); }, {"MakeRandArrayByte Excpt"}},
    {"MUR_SetAlphaLocked", [](Ctx &) { MUR_SetAlphaLocked(1); }, {}},
    {"MUR_SetColorLocked", [](Ctx &) { MUR_SetColorLocked(1); }, {}},
    {"MUR_SetBlobLocked", [](Ctx &) { MUR_SetBlobLocked(1); }, {}},
    {"MUR_SetImageBrushMode", [](Ctx &) { MUR_SetImageBrushMode(1); }, {}},
    {"MUR_SetSolidBrushMode", [](Ctx &) { MUR_SetSolidBrushMode(1); }, {}},
    {"MUR_SetAlphaLevel", [](Ctx &) { MUR_SetAlphaLevel(30000); }, {}},
    {"MUR_SetRotateBrushMode", [](Ctx &) { MUR_SetRotateBrushMode(1, 30); }, {}},
    {"MUR_SetMixMode", [](Ctx &) { MUR_SetMixMode(42, 200); }, {}},
    {"MUR_SetSize", [](Ctx &) { MUR_SetSize(9); }, {}},
    {"MUR_SetScaleSize", [](Ctx &) { MUR_SetScaleSize(7); }, {}},
    {"MUR_SetPixColorVary", [](Ctx &) { MUR_SetPixColorVary(10); }, {"MakeRandArrayByte Excpt"}},
    {"MUR_SetPixLumVary", [](Ctx &) { MUR_SetPixLumVary(40); }, {"MakeRandArrayByte Excpt"}},
    {"MUR_DecDrawingLength", [](Ctx &) { MUR_DecDrawingLength(); }, {}},
    {"MUR_TempDisableBlend", [](Ctx &) { MUR_TempDisableBlend(); }, {}},
    {"MUR_SetMaskMakerOn", [](Ctx &) { MUR_SetMaskMakerOn(); }, {}},
    {"MUR_SetEraseModeOn", [](Ctx &) { MUR_SetEraseModeOn(); }, {}},
    // Tool set-up, brush shapes
    {"MUR_SetTool", [](Ctx &c) {
       // Both paths name real files: pic.png, 8 x 8 pixels, and shape.isl, a script with a width
       // and height of 8 and a pixel function. Reading them is thus part of the counted call, and
       // a refusal while the shape is made may leave "SetBrushShape Excpt", the text of the
       // MUR_SetBrushShape row, in place of "SetTool Excpt". The strings belong to Files and live
       // to the end of the program, so the pointers stay good even if they are kept.
       MUR_SetTool(0.8f, 2, 150, 180, 120, 10, 3, 90, 30, 1, 0, 1, 0, c.f.png.c_str(), c.f.script.c_str(), 20);
     }, {"SetTool Excpt", "SetBrushShape Excpt", "MakeRandArrayByte Excpt"}},
    {"MUR_SetBrushShape", [](Ctx &c) { MUR_SetBrushShape(c.f.script.c_str(), 45); }, {"SetBrushShape Excpt"}},
    {"MUR_SetBrushShape_ORIGINAL", [](Ctx &c) { MUR_SetBrushShape_ORIGINAL(c.f.png.c_str(), 45); }, {"SetBrushShape Excpt"}},
    {"MUR_CreateBlobFromImage", [](Ctx &) { MUR_CreateBlobFromImage(kNormal, 1); }, {}},
    // Dabs
    {"MUR_DrawDabGrit", [](Ctx &) { MUR_DrawDabGrit(6, 5, 0x8000, 0x4000, 0xFF00); }, {}},
    {"MUR_DrawDabGritMask", [](Ctx &) { MUR_DrawDabGritMask(6, 5); }, {}},
    // Blend buffers
    {"MUR_DoCopyBlendBuffer", [](Ctx &c) { MUR_DoCopyBlendBuffer(4, 4, c.rgba64.data(), 100, 1); }, {}},
    {"MUR_CopyBlendBufferSurface", [](Ctx &) { MUR_CopyBlendBufferSurface(20, 14, 100, 0); }, {}},
    {"MUR_CopyBlendBufferLayer", [](Ctx &) { MUR_CopyBlendBufferLayer(kLocked, 4, 4, 50); }, {}},
    {"MUR_CopyBlendBufferUnderLayer", [](Ctx &) { MUR_CopyBlendBufferUnderLayer(4, 4, 50); }, {}},
    {"MUR_CopyBlendBufferHistory", [](Ctx &) { MUR_CopyBlendBufferHistory(4, 4, 50); }, {}},
    {"MUR_CopyBlendBufferTrace", [](Ctx &) { MUR_CopyBlendBufferTrace(4, 4, 50); }, {}},
    {"MUR_DoCopyBlendBufferMask", [](Ctx &) { MUR_DoCopyBlendBufferMask(4, 4, 50); }, {}},
    {"MUR_DoMixBlendBuffer", [](Ctx &c) { MUR_DoMixBlendBuffer(4, 4, c.rgba64.data(), 80); }, {}},
    {"MUR_MixBlendBufferSurface", [](Ctx &) { MUR_MixBlendBufferSurface(4, 4, 80); }, {}},
    {"MUR_MixBlendBufferLayer", [](Ctx &) { MUR_MixBlendBufferLayer(kTexture, 4, 4, 80); }, {}},
    {"MUR_MixBlendBufferUnderLayer", [](Ctx &) { MUR_MixBlendBufferUnderLayer(4, 4, 80); }, {}},
    {"MUR_MixBlendBufferHistory", [](Ctx &) { MUR_MixBlendBufferHistory(4, 4, 80); }, {}},
    {"MUR_MixBlendBufferTrace", [](Ctx &) { MUR_MixBlendBufferTrace(4, 4, 80); }, {}},
    {"MUR_DoColorBlendBuffer", [](Ctx &) { MUR_DoColorBlendBuffer(4, 4, 200, 100, 0, 0, 128); }, {}},
    {"MUR_ClearBlendBuffer", [](Ctx &) { MUR_ClearBlendBuffer(); }, {}},
    {"MUR_FillBlendBuffer", [](Ctx &) { MUR_FillBlendBuffer(0, 0, 1, 7); }, {}},
    {"MUR_FilterBlendBuffer", [](Ctx &) { MUR_FilterBlendBuffer(291, 40); }, {}},
    // Tablet
    {"MUR_SetTabletDriver", [](Ctx &) { MUR_SetTabletDriver(FakeTablet::driver()); }, {}},
    {"MUR_InitTablet", [](Ctx &) { MUR_InitTablet(nullptr); }, {}},
    {"MUR_CloseTablet", [](Ctx &) { MUR_CloseTablet(); }, {}},
    {"MUR_SetTabletOrigin", [](Ctx &) { MUR_SetTabletOrigin(); }, {}},
    {"MUR_ReadTabletPackets", [](Ctx &) { MUR_ReadTabletPackets(); }, {}},
    {"MUR_ResetTabletPressure", [](Ctx &) { MUR_ResetTabletPressure(); }, {}},
    {"MUR_ReadTabletPressure", [](Ctx &) { MUR_ReadTabletPressure(1); }, {}},
    {"MUR_ReadRawTabletPressure", [](Ctx &) { MUR_ReadRawTabletPressure(1); }, {}},
    {"MUR_ReadTabletX", [](Ctx &) { MUR_ReadTabletX(1); }, {}},
    {"MUR_ReadTabletY", [](Ctx &) { MUR_ReadTabletY(1); }, {}},
    {"MUR_PacketStatus", [](Ctx &) { MUR_PacketStatus(2); }, {}},
    {"MUR_IsPacketInvert", [](Ctx &) { MUR_IsPacketInvert(2); }, {}},
    // Merging
    {"MUR_MergeLayer", [](Ctx &) { MUR_MergeLayer(kLayerMask, kLocked); }, {}},
    {"MUR_MergeLayerIntoRect", [](Ctx &c) { MUR_MergeLayerIntoRect(kTexture, c.rgba64.data(), 2, 3, 10, 8); }, {}},
    {"MUR_MergeLayerInto", [](Ctx &c) { MUR_MergeLayerInto(kNormal, c.rgba64.data()); }, {}},
    {"MUR_MergeRect", [](Ctx &c) { MUR_MergeRect(c.rgba64.data(), 2, 3, 10, 8); }, {}},
    {"MUR_Merge", [](Ctx &c) { MUR_Merge(c.rgba64.data()); }, {}},
    {"MUR_MergePaintLayer", [](Ctx &) { MUR_MergePaintLayer(kLocked); }, {}},
    {"MUR_GetColorAtMerged", [](Ctx &) { MUR_GetColorAtMerged(4, 4); }, {"MUR_GetColorAtMerged Excpt"}},
    // Pixel loads
    {"MUR_LoadRGBA32Layer", [](Ctx &c) { MUR_LoadRGBA32Layer(c.rgba32.data(), kW * 4, kLocked, 3, 2, 12, 9, 1); }, {"LoadRGBA32Layer Excpt"}},
    {"MUR_LoadRGBA32", [](Ctx &c) { MUR_LoadRGBA32(c.rgba32.data(), kW * 4, 1); }, {"LoadRGBA32Layer Excpt"}},
    {"MUR_LoadRGBA32Into", [](Ctx &c) { MUR_LoadRGBA32Into(c.rgba32.data(), kW * 4, kNormal, 3, 2, 12, 9); }, {"LoadRGBA32Layer Excpt"}},
    {"MUR_LoadRGB24", [](Ctx &c) { MUR_LoadRGB24(c.rgb24.data(), kW * 3, 1); }, {}},
    {"MUR_LoadRGB24ToAlpha", [](Ctx &c) { MUR_LoadRGB24ToAlpha(c.rgb24.data(), kW * 3, 1); }, {}},
    {"MUR_Load", [](Ctx &c) { MUR_Load(c.rgb24.data(), kW * 3, kW, kH); }, {}},
    {"MUR_SetRGBA64Layer", [](Ctx &c) { MUR_SetRGBA64Layer(c.rgba64.data(), kW * 8, kLocked); }, {}},
    {"MUR_LoadRGBA32Layer_BAD", [](Ctx &c) { MUR_LoadRGBA32Layer_BAD(c.rgba32.data(), kW * 4, kNormal, kW, kH, 1); }, {"LoadRGBA32Layer Excpt"}},
    // Pixel gets
    {"MUR_GetRGB24", [](Ctx &c) { MUR_GetRGB24(c.rgb24.data(), kW * 3); }, {}},
    {"MUR_GetRGB24Layer", [](Ctx &c) { MUR_GetRGB24Layer(c.rgb24.data(), kW * 3, kTexture); }, {}},
    {"MUR_GetRGB24FromAlpha", [](Ctx &c) { MUR_GetRGB24FromAlpha(c.rgb24.data(), kW * 3); }, {}},
    {"MUR_GetRGBA32", [](Ctx &c) { MUR_GetRGBA32(c.rgba32.data(), kW * 4); }, {}},
    {"MUR_GetRGBA32Layer", [](Ctx &c) { MUR_GetRGBA32Layer(c.rgba32.data(), kW * 4, kLocked); }, {}},
    {"MUR_GetRGBA64Layer", [](Ctx &c) { MUR_GetRGBA64Layer(c.rgba64.data(), kW * 8, kLocked); }, {}},
    {"MUR_GetRGBA64LayerRect", [](Ctx &c) { MUR_GetRGBA64LayerRect(c.rgba64.data(), kW * 8, kNormal, 2, 3, 10, 8); }, {}},
    // Converting host buffers
    {"MUR_GetRGB24FromRGBA64Rect", [](Ctx &c) { MUR_GetRGB24FromRGBA64Rect(c.rgb24.data(), kW * 3, c.rgba64.data(), kW * 8, 2, 3, 10, 8); }, {}},
    {"MUR_GetRGB24FromRGBA64", [](Ctx &c) { MUR_GetRGB24FromRGBA64(c.rgb24.data(), kW * 3, c.rgba64.data(), kW * 8); }, {}},
    {"MUR_GetRGBA32FromRGBA64Rect", [](Ctx &c) { MUR_GetRGBA32FromRGBA64Rect(c.rgba32.data(), kW * 4, c.rgba64.data(), kW * 8, 2, 3, 10, 8); }, {}},
    {"MUR_GetRGBA32FromRGBA64", [](Ctx &c) { MUR_GetRGBA32FromRGBA64(c.rgba32.data(), kW * 4, kW, kH, c.rgba64.data(), kW * 8); }, {}},
    {"MUR_RGBA64RectToRGBA32", [](Ctx &c) { MUR_RGBA64RectToRGBA32(c.rgba64.data(), 2, 3, 10, 8, kW, 0, c.rgba32.data()); }, {}},
    {"MUR_RGBA64RectToRGBA24", [](Ctx &c) { MUR_RGBA64RectToRGBA24(c.rgba64.data(), 2, 3, 10, 8, kW, 0, c.rgb24.data()); }, {}},
    {"MUR_SetPixelRGB24", [](Ctx &c) { MUR_SetPixelRGB24(c.rgb24.data(), kW * 3, 4, 4, 1, 2, 3); }, {}},
    // Clearing
    {"MUR_Clear", [](Ctx &) { MUR_Clear(10, 20, 30, 40); }, {}},
    {"MUR_ClearMasked", [](Ctx &) { MUR_ClearMasked(10, 20, 30, 40); }, {}},
    {"MUR_ClearMaskedAlpha", [](Ctx &) { MUR_ClearMaskedAlpha(10, 20, 30, 40); }, {}},
    {"MUR_ClearRGBA64", [](Ctx &c) { MUR_ClearRGBA64(c.rgba64.data(), kW * 8, 1, 2, 3, 4); }, {}},
    {"MUR_ClearRGBA32", [](Ctx &c) { MUR_ClearRGBA32(c.rgba32.data(), kW * 4, 1, 2, 3, 4); }, {}},
    {"MUR_ClearRGBA32Buf", [](Ctx &c) { MUR_ClearRGBA32Buf(c.rgba32.data(), kW, kH, 1, 2, 3, 4); }, {}},
    // Single pixels
    {"MUR_GetRed64", [](Ctx &) { MUR_GetRed64(4, 4); }, {}},
    {"MUR_GetGreen64", [](Ctx &) { MUR_GetGreen64(4, 4); }, {}},
    {"MUR_GetBlue64", [](Ctx &) { MUR_GetBlue64(4, 4); }, {}},
    {"MUR_GetAlpha64", [](Ctx &) { MUR_GetAlpha64(4, 4); }, {}},
    {"MUR_GetRGBAAt", [](Ctx &c) { MUR_GetRGBAAt(4, 4, c.rgba64.data()); }, {}},
    {"MUR_GetRGBAAtSurface", [](Ctx &) { MUR_GetRGBAAtSurface(4, 4); }, {}},
    {"MUR_GetRGBAAtUnderLayer", [](Ctx &) { MUR_GetRGBAAtUnderLayer(4, 4); }, {}},
    {"MUR_GetRGBAAtLayer", [](Ctx &) { MUR_GetRGBAAtLayer(4, 4, kLocked); }, {}},
    {"MUR_GetRGBAAtTrace", [](Ctx &) { MUR_GetRGBAAtTrace(4, 4); }, {}},
    {"MUR_GetColorAt", [](Ctx &c) { MUR_GetColorAt(4, 4, c.rgba64.data()); }, {}},
    {"MUR_GetColorAtSurface", [](Ctx &) { MUR_GetColorAtSurface(4, 4); }, {}},
    {"MUR_GetColorAtUnderLayer", [](Ctx &) { MUR_GetColorAtUnderLayer(4, 4); }, {}},
    {"MUR_GetColorAtLayer", [](Ctx &) { MUR_GetColorAtLayer(4, 4, kLocked); }, {}},
    {"MUR_GetColorAtTrace", [](Ctx &) { MUR_GetColorAtTrace(4, 4); }, {}},
    {"MUR_GetColorAtHistory", [](Ctx &) { MUR_GetColorAtHistory(4, 4); }, {}},
    // Undo history
    {"MUR_SetUndoLevels", [](Ctx &) { MUR_SetUndoLevels(5); }, {"ClearUndo Excpt"}},
    {"MUR_SetUndoMB", [](Ctx &) { MUR_SetUndoMB(1); }, {}},
    {"MUR_PauseUndo", [](Ctx &) { MUR_PauseUndo(); }, {}},
    {"MUR_ResumeUndo", [](Ctx &) { MUR_ResumeUndo(); }, {}},
    {"MUR_SaveUndoBackBuffer", [](Ctx &) { MUR_SaveUndoBackBuffer(kLocked); }, {}},
    {"MUR_SaveUndoBuffer", [](Ctx &) { MUR_SaveUndoBuffer(1, 1); }, {"SaveUndoBuf Excpt", "RemoveAdandonedUndo Excpt"},
     [](Ctx &) { MUR_Clear(1, 2, 3, 4); }},
    {"MUR_Undo", [](Ctx &) { MUR_Undo(); }, {}},
    {"MUR_Redo", [](Ctx &) { MUR_Redo(); }, {}, [](Ctx &) { MUR_Undo(); }},
    {"MUR_ClearUndo", [](Ctx &) { MUR_ClearUndo(); }, {"ClearUndo Excpt"}},
    {"MUR_ReduceUndo", [](Ctx &) { MUR_ReduceUndo(1); }, {}},
    {"MUR_CanUndo", [](Ctx &) { MUR_CanUndo(); }, {}},
    {"MUR_CanRedo", [](Ctx &) { MUR_CanRedo(); }, {}},
    {"MUR_GetRedoCount", [](Ctx &) { MUR_GetRedoCount(); }, {}},
    {"MUR_GetUndoCount", [](Ctx &) { MUR_GetUndoCount(); }, {}},
    {"MUR_GetTotalUndoMemory", [](Ctx &) { MUR_GetTotalUndoMemory(); }, {}},
    {"MUR_GetCurrentUndoMemory", [](Ctx &) { MUR_GetCurrentUndoMemory(); }, {}},
    // Run-length and compressed transfer
    {"MUR_RLECompressRGBA64ToRGBA32", [](Ctx &c) { MUR_RLECompressRGBA64ToRGBA32(c.rgba64.data(), c.stream.data(), kW * kH); }, {}},
    {"MUR_RLEUncompressRGBA32ToRGBA64", [](Ctx &c) { MUR_RLEUncompressRGBA32ToRGBA64(c.stream.data(), c.rgba64.data(), kW * kH); }, {},
     [](Ctx &c) { MUR_RLECompressRGBA64ToRGBA32(c.rgba64.data(), c.stream.data(), kW * kH); }},
    {"MUR_RLECompressG16ToG8", [](Ctx &c) { MUR_RLECompressG16ToG8(c.rgba64.data(), c.stream.data(), kW * kH); }, {}},
    {"MUR_RLEUncompressG8ToG16", [](Ctx &c) { MUR_RLEUncompressG8ToG16(c.stream.data(), c.rgba64.data(), kW * kH); }, {},
     [](Ctx &c) { MUR_RLECompressG16ToG8(c.rgba64.data(), c.stream.data(), kW * kH); }},
    {"MUR_GetRGBA32LayerLineRLE", [](Ctx &c) { MUR_GetRGBA32LayerLineRLE(c.stream.data(), kNormal, 3); }, {}},
    {"MUR_PutRGBA32LayerLineRLE", [](Ctx &c) { MUR_PutRGBA32LayerLineRLE(c.stream.data(), kLocked, 3); }, {},
     [](Ctx &c) { MUR_GetRGBA32LayerLineRLE(c.stream.data(), kNormal, 5); }},
    {"MUR_GetMaskLineRLE", [](Ctx &c) { MUR_GetMaskLineRLE(c.stream.data(), 3); }, {}},
    {"MUR_PutMaskLineRLE", [](Ctx &c) { MUR_PutMaskLineRLE(c.stream.data(), 3); }, {},
     [](Ctx &c) { MUR_GetMaskLineRLE(c.stream.data(), 8); }},
    {"MUR_GetRGBA32LayerCompressed", [](Ctx &c) {
       // The third argument is the size of the whole buffer, cast down from size_t: 3136 bytes,
       // about twice the 1536 that the layer's 384 pixels take at four bytes each. The packed
       // length that comes back is dropped here; the prepare step of the next row makes the same
       // call and keeps it in compressedLength.
       MUR_GetRGBA32LayerCompressed(c.stream.data(), 0, int32_t(c.stream.size()), kNormal, 6);
     }, {"GetRGBA32Layer Excpt"}},
    {"MUR_LoadRGBA32LayerCompressed", [](Ctx &c) {
       // Unpacks into kLocked what prepare packed from kNormal, so source and target are different
       // slots of the same 24 x 16 size. Prepare runs before the refusal is armed, so the stream
       // is complete in each run and only the unpacking is put under test. Without prepare the
       // length would be 0 and the stream all zeros, with no packed layer to read. Two texts are
       // listed because a failure may carry the name of this load or that of MUR_LoadRGBA32Layer.
       MUR_LoadRGBA32LayerCompressed(c.stream.data(), 0, c.compressedLength, kLocked);
     }, {"LoadRGBA32LayerCompressed Excpt", "LoadRGBA32Layer Excpt"},
     [](Ctx &c) { c.compressedLength = MUR_GetRGBA32LayerCompressed(c.stream.data(), 0, int32_t(c.stream.size()), kNormal, 6); }},
    // Image files and the staging image
    {"MUR_GetNewRGBAWidth", [](Ctx &) { MUR_GetNewRGBAWidth(); }, {}},
    {"MUR_GetNewRGBAHeight", [](Ctx &) { MUR_GetNewRGBAHeight(); }, {}},
    {"MUR_DeleteNewRGBA", [](Ctx &) { MUR_DeleteNewRGBA(); }, {"DeleteNewRGBA Excpt"}},
    {"MUR_IsNewRGBA32Transparent", [](Ctx &) { MUR_IsNewRGBA32Transparent(); }, {}},
    {"MUR_SetInNewRGBA", [](Ctx &) { MUR_SetInNewRGBA(); }, {"LoadRGBA32Layer Excpt"}},
    {"MUR_GetNewRGBA32", [](Ctx &c) { MUR_GetNewRGBA32(c.rgba32.data()); }, {}},
    {"MUR_GetNewRGBA24", [](Ctx &c) { MUR_GetNewRGBA24(c.rgb24.data()); }, {}},
    {"MUR_GetResizedNewRGBA24", [](Ctx &c) { MUR_GetResizedNewRGBA24(c.rgb24.data(), kW, kH); }, {"GetResizedNewRGB24 Excpt"}},
    {"MUR_ReadFromFile", [](Ctx &c) { MUR_ReadFromFile(c.f.strip.c_str()); }, {"ReadFromFile Excpt", "CreateNewRGBA Excpt"}},
    {"MUR_ReadFromFileRGB24", [](Ctx &c) { MUR_ReadFromFileRGB24(c.rgb24.data(), kPic, kPic, c.f.png.c_str()); }, {"ReadFromFile Excpt", "CreateNewRGBA Excpt"}},
    {"MUR_ReadFromFileRGBA32", [](Ctx &c) { MUR_ReadFromFileRGBA32(c.rgba32.data(), kPic, kPic, c.f.png.c_str()); }, {"ReadFromFile Excpt", "CreateNewRGBA Excpt"}},
    {"MUR_GetDPIFromFile", [](Ctx &c) { MUR_GetDPIFromFile(c.f.png.c_str()); }, {}},
    {"MUR_WriteToFileRGB24", [](Ctx &c) { MUR_WriteToFileRGB24(c.rgb24.data(), kW, kH, c.f.outBmp.c_str(), ".bmp", 96); }, {"WriteToFileRGB24 Excpt"}},
    {"MUR_WriteToFileRGBA32", [](Ctx &c) { MUR_WriteToFileRGBA32(c.rgba32.data(), kW, kH, c.f.outPng.c_str(), ".tga", 150); }, {}},
    {"MUR_SavePageToFileRGB24", [](Ctx &c) { MUR_SavePageToFileRGB24(c.f.outJpg.c_str(), ".jpg", 96); }, {"MUR_SavePageToFileRGB24 Excpt"}},
    {"MUR_SavePageToFileRGB32", [](Ctx &c) { MUR_SavePageToFileRGB32(c.f.outPng.c_str(), ".png", 96); }, {"MUR_SavePageToFileRGB32 Excpt"}},
    {"MUR_MakeThumbnail", [](Ctx &c) { MUR_MakeThumbnail(c.f.strip.c_str(), c.f.outBmp.c_str(), 5); }, {"MakeThumbnails Excpt"}},
    {"MUR_MakeWebPic", [](Ctx &c) { MUR_MakeWebPic(c.f.strip.c_str(), c.f.outJpg.c_str(), 6, 6); }, {"MakeWebPic Excpt"}},
    {"MUR_RenameFile", [](Ctx &c) { MUR_RenameFile(renamedFrom(c).c_str(), renamedTo(c).c_str()); }, {},
     [](Ctx &c) {
       // The scratch files outlive a run, so a rename that worked last time has left this file
       // here. It is deleted so that each run renames to a free name. On the first run there is
       // nothing to delete, and remove then returns false without an error; real errors throw.
       std::filesystem::remove(renamedTo(c));
       // Each run needs a new copy because a successful rename takes the source away, and it is a
       // copy because other rows still read pic.png. A refused allocation may have stopped the
       // last rename and left the old copy in place; overwrite_existing replaces it, where a plain
       // copy_file would throw on an existing target.
       std::filesystem::copy_file(c.f.png, renamedFrom(c), std::filesystem::copy_options::overwrite_existing);
     }},
    // Effects menu
    {"MUR_IPLImageProcess", [](Ctx &) {
       // One effect stands for the whole menu. After the leading 0 and the name come seed 1 and a
       // first amount of 300, then zeros for the other five amounts, two options, six switches and
       // the colour. buildRichDocument has already allocated both 32-bit work buffers, so those
       // allocations are not among the ones refused here. The result goes to the current layer,
       // kNormal.
       MUR_IPLImageProcess(0, "Gaussian Blur", 1, 300, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "");
     }, {"IPLImageProc Excpt"}},
    {"MUR_EffectCount", [](Ctx &) { MUR_EffectCount(); }, {}},
    {"MUR_EffectName", [](Ctx &) { MUR_EffectName(3); }, {}},
    {"MUR_EffectIsBuilt", [](Ctx &) { MUR_EffectIsBuilt("Negative"); }, {}},
    // Drawing: text, shapes, gradients
    {"MUR_SetFontChooser", [](Ctx &) { MUR_SetFontChooser(chooseBold, nullptr); }, {}},
    {"MUR_SetFontRecord", [](Ctx &) { MUR_SetFontRecord(&kSerif); }, {}},
    {"MUR_GetFontRecord", [](Ctx &) {
       // Serves as output only: the call fills it in and the row does not read it.
       MUR_FontRecord record;
       // Asks for the record as it stands after resetProcessState has passed null to
       // MUR_SetFontRecord and MUR_SetFontChooser. In the fault test the rows above that set a
       // font have no effect on it, as each run starts from a new engine.
       MUR_GetFontRecord(&record);
     }, {}},
    {"MUR_ChooseFont", [](Ctx &) { MUR_ChooseFont(); }, {}, [](Ctx &) { MUR_SetFontChooser(chooseBold, nullptr); }},
    {"MUR_IPLText", [](Ctx &) { MUR_IPLText(200, 10, 10, 2, 2, 0, 0, 0, 0, "Ag", 1); }, {}},
    {"MUR_IPLRectangle", [](Ctx &) { MUR_IPLRectangle(1, 2, 3, 4, 4, 12, 12, 50); }, {"IPLRectangle Excpt"}},
    {"MUR_IPLEllipse", [](Ctx &) { MUR_IPLEllipse(1, 2, 3, 4, 4, 12, 12, 50); }, {"IPLEllipse Excpt"}},
    {"MUR_IPLGradient", [](Ctx &) {
       // The numbers 0, 0, kW, kH take in the whole 24 x 16 document, and one kind of gradient is
       // enough for the row. buildRichDocument has left kNormal current and the mask on with an
       // ellipse in it, so the call meets a document that is not evenly masked.
       MUR_IPLGradient(255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9, 4, 0, 0, kW, kH, "Radial");
     }, {"IPLGradient Excpt"}},
    // Work buffers and geometry
    {"MUR_IPLInit", [](Ctx &) { MUR_IPLInit(0); }, {}},
    {"MUR_IPLExit", [](Ctx &) { MUR_IPLExit(); }, {}},
    {"MUR_IPLAllocSrcBuffer32", [](Ctx &) { MUR_IPLAllocSrcBuffer32(); }, {"IPLAllocSrcBuffer32 Excpt"}},
    {"MUR_IPLUpdateSrcBuffer32", [](Ctx &) { MUR_IPLUpdateSrcBuffer32(); }, {}},
    {"MUR_IPLSetSrcBuffer32", [](Ctx &c) { MUR_IPLSetSrcBuffer32(c.rgba32.data()); }, {}},
    {"MUR_IPLFreeSrcBuffer32", [](Ctx &) { MUR_IPLFreeSrcBuffer32(); }, {"IPLFreeSrcBuffer32 Excpt"}},
    {"MUR_IPLAllocDstBuffer32", [](Ctx &) { MUR_IPLAllocDstBuffer32(); }, {"IPLAllocDstBuffer32 Excpt"}},
    {"MUR_IPLSetDstBuffer32", [](Ctx &c) { MUR_IPLSetDstBuffer32(c.rgba32.data()); }, {}},
    {"MUR_IPLFreeDstBuffer32", [](Ctx &) { MUR_IPLFreeDstBuffer32(); }, {"IPLFreeDstBuffer32 Excpt"}},
    {"MUR_IPLAllocSrcBuffer24", [](Ctx &) { MUR_IPLAllocSrcBuffer24(); }, {"IPLAllocSrcBuffer24 Excpt"}},
    {"MUR_IPLFreeSrcBuffer24", [](Ctx &) { MUR_IPLFreeSrcBuffer24(); }, {"IPLFreeSrcBuffer24 Excpt"}},
    {"MUR_IPLAllocDstBuffer24", [](Ctx &) { MUR_IPLAllocDstBuffer24(); }, {"IPLAllocDstBuffer24 Excpt"}},
    {"MUR_IPLFreeDstBuffer24", [](Ctx &) { MUR_IPLFreeDstBuffer24(); }, {"IPLFreeDstBuffer24 Excpt"}},
    {"MUR_ApplyMaskToAlpha_IPLSrcRGBA", [](Ctx &) { MUR_ApplyMaskToAlpha_IPLSrcRGBA(); }, {}},
    {"MUR_IPLFlipHorizontal", [](Ctx &) { MUR_IPLFlipHorizontal(); }, {"IPLFlipHorizontal Excpt"}},
    {"MUR_IPLFlipVertical", [](Ctx &) { MUR_IPLFlipVertical(); }, {"IPLVlipVertical Excpt"}},
    {"MUR_IPLResize", [](Ctx &) { MUR_IPLResize(kW + 6, kH - 5, "Lanczos3"); }, {"IPLResize Excpt"}},
    {"MUR_IPLSeamCarvingRGBA", [](Ctx &) { MUR_IPLSeamCarvingRGBA(kW - 5, kH, 0); }, {"IPLResize Excpt"}},
    {"MUR_IPLResizePage", [](Ctx &) { MUR_IPLResizePage(kW + 4, kH - 2, "BR"); }, {"IPLResizePage Excpt"}},
    {"MUR_IPLCrop", [](Ctx &) { MUR_IPLCrop(2, 3, 15, 12); }, {"IPLCrop Excpt"}},
    {"MUR_IPLRotateLeft", [](Ctx &) { MUR_IPLRotateLeft(); }, {"IPLRotateLeft Excpt"}},
    {"MUR_IPLRotateRight", [](Ctx &) { MUR_IPLRotateRight(); }, {"IPLRotateRight Excpt"}},
    {"MUR_IPLPan", [](Ctx &) { MUR_IPLPan(3, -2, 1, 10, 20, 30, 40, 1); }, {"IPLPan Excpt"}},
    // Alpha weighting, colour adjustments, pre/post filters
    {"MUR_AdjustRGBA32ByMaskAndTexture", [](Ctx &c) { MUR_AdjustRGBA32ByMaskAndTexture(c.rgba32.data(), kW, kH); }, {}},
    {"MUR_AdjustRGBA32RectByMaskAndTexture", [](Ctx &c) { MUR_AdjustRGBA32RectByMaskAndTexture(c.rgba32.data(), 4, 4, 10, 8); }, {}},
    {"MUR_AdjustRGBA32ForAlphaComp", [](Ctx &c) { MUR_AdjustRGBA32ForAlphaComp(1, c.rgba32.data()); }, {}},
    {"MUR_AdjustRGBA32PreFilter", [](Ctx &c) { MUR_AdjustRGBA32PreFilter(c.rgba32.data(), kW, kH); }, {}},
    {"MUR_AdjustRGBA32PostFilter", [](Ctx &c) { MUR_AdjustRGBA32PostFilter(c.rgba32.data(), kW, kH); }, {}},
    {"MUR_AdjustRGBA64PreFilter", [](Ctx &c) { MUR_AdjustRGBA64PreFilter(c.rgba64.data(), kW, kH); }, {}},
    {"MUR_AdjustRGBA64PostFilter", [](Ctx &c) { MUR_AdjustRGBA64PostFilter(c.rgba64.data(), kW, kH); }, {}},
    {"MUR_ProcessBuffer_HSLAdjust", [](Ctx &c) { MUR_ProcessBuffer_HSLAdjust(c.rgba32.data(), kW, kH, 30, -20, 10); }, {}},
    {"MUR_ProcessBuffer_HSVAdjust", [](Ctx &c) { MUR_ProcessBuffer_HSVAdjust(c.rgba32.data(), kW, kH, 30, -20, 10); }, {}},
    {"MUR_IPLDisplacementBummp", [](Ctx &c) { MUR_IPLDisplacementBummp(c.f.script.c_str(), 40.0, 0x102030); }, {"IPLDisplacementBump Excpt"}},
    {"MUR_BlurMoreBufferRGB24", [](Ctx &c) { MUR_BlurMoreBufferRGB24(c.rgb24.data(), kW, kH, 10, 80); }, {"BlurMoreBuffer Excpt"}},
    {"MUR_IPLPhotoPop", [](Ctx &) { MUR_IPLPhotoPop(200, 1.2, 1); }, {"IPLImageProc Excpt"}},
    // View
    {"MUR_Render", [](Ctx &c) { MUR_Render(c.rgb24.data(), kW * 3, 0, 0, kW, kH); }, {}},
    {"MUR_SetScale", [](Ctx &) { MUR_SetScale(2, 0.5f); }, {}},
    {"MUR_SetOffset", [](Ctx &) { MUR_SetOffset(3, 2); }, {}},
    {"MUR_SetViewSize", [](Ctx &) { MUR_SetViewSize(kW / 2, kH / 2); }, {}},
    {"MUR_SetTracingMode", [](Ctx &) { MUR_SetTracingMode(1); }, {}},
    {"MUR_DisplayMask", [](Ctx &) { MUR_DisplayMask(1); }, {}},
    {"MUR_EnableMask", [](Ctx &) { MUR_EnableMask(0); }, {}},
    {"MUR_SetGridSpacing", [](Ctx &) { MUR_SetGridSpacing(4); }, {}},
    {"MUR_SetGrid", [](Ctx &) { MUR_SetGrid(4); }, {}},
    {"MUR_SetWindowRedraw", [](Ctx &) { MUR_SetWindowRedraw(nullptr, 1); }, {}},
    {"MUR_RedrawWindow", [](Ctx &) { MUR_RedrawWindow(nullptr); }, {}},
    // Paint layer and alpha operations
    {"MUR_CreatePaintLayer", [](Ctx &) { MUR_CreatePaintLayer(60, "Overlay"); }, {}, [](Ctx &) { MUR_DeletePaintLayer(); }},
    {"MUR_ClearPaintLayer", [](Ctx &) { MUR_ClearPaintLayer(); }, {}},
    {"MUR_ClearPaintLayer_old", [](Ctx &) { MUR_ClearPaintLayer_old(); }, {}},
    {"MUR_DeletePaintLayer", [](Ctx &) { MUR_DeletePaintLayer(); }, {}},
    {"MUR_BlurPaintLayerAlpha", [](Ctx &) { MUR_BlurPaintLayerAlpha(); }, {"BlurPaintLayerAlpha Excpt"},
     [](Ctx &) { MUR_DrawDabGrit(12, 8, 0x8000, 0x8000, 0x8000); }},
    {"MUR_InvertAlpha", [](Ctx &) { MUR_InvertAlpha(kLocked); }, {}},
    {"MUR_InvertAlpha_RGBA32", [](Ctx &c) { MUR_InvertAlpha_RGBA32(c.rgba32.data()); }, {}},
    {"MUR_SetLayerAlpha", [](Ctx &) { MUR_SetLayerAlpha(kNormal, 30000); }, {}},
    {"MUR_NormalizeLayerAlpha", [](Ctx &) { MUR_NormalizeLayerAlpha(kNormal); }, {}},
    {"MUR_SetColorAlpha", [](Ctx &) { MUR_SetColorAlpha(1, 2, 3); }, {}},
    {"MUR_SetColorAlphaRGBABuf", [](Ctx &c) { MUR_SetColorAlphaRGBABuf(c.rgba32.data(), kW, kH, 1, 2, 3); }, {}},
    {"MUR_SetColorRGBABuf", [](Ctx &c) { MUR_SetColorRGBABuf(c.rgba32.data(), kW, kH, 1, 2, 3); }, {}},
    {"MUR_SetAlphaFromRGBAImageColor", [](Ctx &c) { MUR_SetAlphaFromRGBAImageColor(c.rgba32.data(), 128, 128, 128); }, {}},
    // Mask plane
    {"MUR_SetMaskOptions", [](Ctx &) { MUR_SetMaskOptions(255, 0, 0, 0, 0, 255, 1); }, {}},
    {"MUR_InvertMask", [](Ctx &) { MUR_InvertMask(); }, {}},
    {"MUR_ClearMask", [](Ctx &) { MUR_ClearMask(10, 20, 30); }, {}},
    {"MUR_GetMaskData16", [](Ctx &c) { MUR_GetMaskData16(c.rgba64.data()); }, {}},
    {"MUR_SetMaskData16", [](Ctx &c) { MUR_SetMaskData16(c.rgba64.data()); }, {}},
    {"MUR_GetMask64", [](Ctx &) { MUR_GetMask64(4, 4); }, {}},
    {"MUR_SaveMask", [](Ctx &c) { MUR_SaveMask(c.rgb24.data(), kW * 3); }, {}},
    {"MUR_LoadMask", [](Ctx &c) { MUR_LoadMask(c.rgb24.data(), kW * 3, kW, kH); }, {}},
    {"MUR_CreateImageFromMask", [](Ctx &) { MUR_CreateImageFromMask(); }, {}},
    {"MUR_CreateAlphaFromMask", [](Ctx &) { MUR_CreateAlphaFromMask(); }, {}},
    {"MUR_CreateMaskFromAlpha", [](Ctx &) { MUR_CreateMaskFromAlpha(); }, {}},
    {"MUR_CreateMaskFromImage", [](Ctx &) { MUR_CreateMaskFromImage(); }, {}},
    {"MUR_CreateMaskFromImageLuma", [](Ctx &) { MUR_CreateMaskFromImageLuma(); }, {}},
    {"MUR_CreateMaskFromDiff_RGBA32", [](Ctx &c) { MUR_CreateMaskFromDiff_RGBA32(c.rgba32.data(), c.rgba64.data(), 100); }, {}},
    {"MUR_CreateMaskFromRGBAImageColor", [](Ctx &c) { MUR_CreateMaskFromRGBAImageColor(c.rgba32.data(), 128, 128, 128, 80); }, {}},
    {"MUR_CreateMaskFromRGB24ImageColor", [](Ctx &c) { MUR_CreateMaskFromRGB24ImageColor(c.rgb24.data(), 64, 64, 64, 80); }, {}},
    {"MUR_CreateMaskFromFloodMask", [](Ctx &c) { MUR_CreateMaskFromFloodMask(c.flood.data(), 80); }, {}},
    {"MUR_CreateMaskFromRGBAImageColorRange", [](Ctx &c) { MUR_CreateMaskFromRGBAImageColorRange(c.rgba32.data(), 120, 120, 120, 30, 80); }, {}},
    {"MUR_CreateMaskFromRGBAImageAlphaRange", [](Ctx &c) { MUR_CreateMaskFromRGBAImageAlphaRange(c.rgba32.data(), 128, 30, 80); }, {}},
    {"MUR_CreateMaskFromRGBAImageLuminanceRange", [](Ctx &c) { MUR_CreateMaskFromRGBAImageLuminanceRange(c.rgba32.data(), 120, 120, 120, 30, 80); }, {}},
    {"MUR_CreateMaskFromRGBAImageHueRange", [](Ctx &c) { MUR_CreateMaskFromRGBAImageHueRange(c.rgba32.data(), 200, 100, 50, 30, 80); }, {}},
    {"MUR_CreateMaskFromRGBAImageHSLRange", [](Ctx &c) { MUR_CreateMaskFromRGBAImageHSLRange(c.rgba32.data(), 200, 100, 50, 20.0, 0.3, 0.3, 80); }, {}},
    {"MUR_ApplyMaskToAlphaRect_RGBA32", [](Ctx &c) { MUR_ApplyMaskToAlphaRect_RGBA32(c.rgba32.data(), kW * 4, 2, 2, 12, 10); }, {}},
    {"MUR_ApplyMaskToAlpha_RGBA32", [](Ctx &c) { MUR_ApplyMaskToAlpha_RGBA32(c.rgba32.data()); }, {}},
    {"MUR_ReplaceFromRGBAImageAlphaRange", [](Ctx &c) { MUR_ReplaceFromRGBAImageAlphaRange(c.rgba32.data(), 128, 20, 1, 2, 3, 4); }, {}},
    {"MUR_RGBAlphaToRGB", [](Ctx &c) { MUR_RGBAlphaToRGB(c.rgb24.data(), kW, kH, c.rgba32.data()); }, {}},
    {"MUR_RGBToRGBAlpha", [](Ctx &c) { MUR_RGBToRGBAlpha(c.rgba32.data(), kW, kH, c.rgb24.data()); }, {}},
    {"MUR_RGBToRGBA", [](Ctx &c) { MUR_RGBToRGBA(c.rgba32.data(), kW, kH, c.rgb24.data()); }, {}},
    {"MUR_RGBAToRGB", [](Ctx &c) { MUR_RGBAToRGB(c.rgb24.data(), kW, kH, c.rgba32.data()); }, {}},
    // Flood fill, magic wand, shape masks
    {"MUR_IPLFloodFill", [](Ctx &) { MUR_IPLFloodFill(10, 200, 30, 5, 5, 20000, "Paint Connected"); }, {"IPLFloodFill Excpt"}},
    {"MUR_IPLMaskWand", [](Ctx &) { MUR_IPLMaskWand(5, 5, 20000, 80, "HSL Range"); }, {"IPLMaskWand Excpt"}},
    {"MUR_IPLMaskEllipse", [](Ctx &) { MUR_IPLMaskEllipse(4, 4, 12, 12, 70); }, {"IPLMaskEllipse Excpt"}},
    {"MUR_IPLMaskRectangle", [](Ctx &) { MUR_IPLMaskRectangle(4, 4, 12, 12, 70); }, {"IPLMaskRectangle Excpt"}},
    {"MUR_ColorRGBA32FromFloodMask", [](Ctx &c) { MUR_ColorRGBA32FromFloodMask(c.rgba32.data(), c.flood.data(), 1, 2, 3, 4); }, {}},
    // Scanner, video, PDF, plug-ins: no scanner here, so the SANE calls report none
    {"MUR_IsTwain", [](Ctx &) { MUR_IsTwain(); }, {}},
    {"MUR_TwainSelectSource", [](Ctx &) { MUR_TwainSelectSource(); }, {}},
    {"MUR_TwainAcquire", [](Ctx &) { MUR_TwainAcquire(); }, {"TwainAcquire Excpt", "CreateNewRGBA Excpt"}},
    {"MUR_TwainSetSourceName", [](Ctx &) { MUR_TwainSetSourceName("test:0"); }, {}},
    {"MUR_TwainSetOption", [](Ctx &) { MUR_TwainSetOption("mode", "Gray"); }, {}},
    {"MUR_CreateAVI", [](Ctx &c) { MUR_CreateAVI(c.f.avi.c_str(), 100); }, {}},
    {"MUR_WriteAVI", [](Ctx &c) { MUR_WriteAVI(c.f.bmp.c_str()); }, {}, [](Ctx &c) { MUR_CreateAVI(c.f.avi.c_str(), 100); }},
    {"MUR_WriteAVI_RGB24", [](Ctx &c) { MUR_WriteAVI_RGB24(c.rgb24.data(), kW, kH); }, {},
     [](Ctx &c) { MUR_CreateAVI(c.f.avi.c_str(), 100); }},
    {"MUR_CloseAVI", [](Ctx &) { MUR_CloseAVI(); }, {},
     [](Ctx &c) {
       // Opens the video that the call will close; with none open, MUR_CloseAVI would have no file
       // to finish. resetProcessState closes a video left by an earlier run before this point, so
       // the rows that leave out.avi open, MUR_CreateAVI and the two that write frames, do not get
       // in the way.
       MUR_CreateAVI(c.f.avi.c_str(), 100);
       // One frame of 24 * 16 * 3 = 1152 bytes, just what rgb24 holds. With it the close finishes
       // a file that has content, while the allocations for writing the frame stay outside the
       // count; the MUR_WriteAVI_RGB24 row is the one that refuses those.
       MUR_WriteAVI_RGB24(c.rgb24.data(), kW, kH);
     }},
    {"MUR_SetAVICodec", [](Ctx &) { MUR_SetAVICodec("mjpeg"); }, {}},
    {"MUR_I2PDF_Reset", [](Ctx &) { MUR_I2PDF_Reset(); }, {}},
    {"MUR_I2PDF_AddImage", [](Ctx &c) { MUR_I2PDF_AddImage(c.f.png.c_str()); }, {}},
    {"MUR_I2PDF_MakePDF", [](Ctx &c) { MUR_I2PDF_MakePDF(c.f.pdf.c_str()); }, {}, [](Ctx &c) { MUR_I2PDF_AddImage(c.f.png.c_str()); }},
    {"MUR_I2PDF_MakePDFSlideshow", [](Ctx &c) { MUR_I2PDF_MakePDFSlideshow(c.f.pdf.c_str()); }, {},
     [](Ctx &c) { MUR_I2PDF_AddImage(c.f.strip.c_str()); }},
    {"MUR_AddPluginFolder", [](Ctx &c) { MUR_AddPluginFolder(c.f.dir.file("").c_str()); }, {}},
    {"MUR_ClearPluginFolders", [](Ctx &) { MUR_ClearPluginFolders(); }, {}},
    {"MUR_PhotoshopPluginScan", [](Ctx &c) { MUR_PhotoshopPluginScan(c.f.dir.file("").c_str()); }, {"PhotoshopPluginScan_cb Excpt"},
     [](Ctx &c) { MUR_AddPluginFolder(c.f.dir.file("").c_str()); }},
    {"MUR_PhotoshopPluginNextName", [](Ctx &) { MUR_PhotoshopPluginNextName(); }, {"MUR_PhotoshopPluginNextName Excpt"}},
    // Clipboard and screen capture
    {"MUR_SetClipboardHost", [](Ctx &) { MUR_SetClipboardHost(&kClipboardHost); }, {}},
    {"MUR_ToClipboard", [](Ctx &) { MUR_ToClipboard(); }, {}},
    {"MUR_ToClipboardRect", [](Ctx &) { MUR_ToClipboardRect(4, 4, 12, 12); }, {"ToClipBoardRect Excpt"}},
    {"MUR_RGBA32ToClipboardRect", [](Ctx &c) { MUR_RGBA32ToClipboardRect(c.rgba32.data(), 4, 4, 10, 8, 1); }, {}},
    {"MUR_ToClipboardFromFile", [](Ctx &c) { MUR_ToClipboardFromFile(c.f.png.c_str()); }, {"ReadFromFile Excpt", "CreateNewRGBA Excpt"}},
    {"MUR_FromClipboard", [](Ctx &) { MUR_FromClipboard(); }, {"FromClipBoard Excpt", "CreateNewRGBA Excpt"}},
    {"MUR_FromClipboardToFile", [](Ctx &c) { MUR_FromClipboardToFile(c.f.outPng.c_str(), ".png", 96); }, {"FromClipBoard Excpt", "CreateNewRGBA Excpt"}},
    {"MUR_FromClipboardInto", [](Ctx &) { MUR_FromClipboardInto(4, 4, 1); }, {"FromClipBoardInto Excpt", "CreateNewRGBA Excpt"}},
    {"MUR_FromClipboardIntoEX", [](Ctx &) { MUR_FromClipboardIntoEX(4, 4, 1.5f, 30, 1, 1); }, {"FromClipBoardIntoEX Excpt", "CreateNewRGBA Excpt"}},
    {"MUR_FromClipboardIntoEX2", [](Ctx &) { MUR_FromClipboardIntoEX2(4, 4, 10, 45, 1, 1, 200); }, {"FromClipBoardIntoEX Excpt", "CreateNewRGBA Excpt"}},
    {"MUR_FromClipboardIntoEX2_1602", [](Ctx &) { MUR_FromClipboardIntoEX2_1602(4, 4, 10, 45, 0, 1); }, {"FromClipBoardIntoEX Excpt", "CreateNewRGBA Excpt"}},
    {"MUR_ScreenCapture", [](Ctx &) { MUR_ScreenCapture(); }, {"ScreenCapture Excpt", "CreateNewRGBA Excpt"}},
    {"MUR_ScreenCaptureInto", [](Ctx &) { MUR_ScreenCaptureInto(); }, {"ScreenCaptureInto Excpt", "CreateNewRGBA Excpt"}},
    // Image brushes
    {"MUR_LoadImageBrush", [](Ctx &c) { MUR_LoadImageBrush(c.f.png.c_str()); }, {"LoadImageBrush Excpt"}},
    {"MUR_LoadImageBrushFromRGBA32", [](Ctx &c) { MUR_LoadImageBrushFromRGBA32(c.rgba32.data(), 12, 10); }, {"LoadImageBrushFromRGBA32 Excpt"}},
    {"MUR_LoadImageBrushArray", [](Ctx &c) { MUR_LoadImageBrushArray(c.f.strip.c_str()); }, {"LoadImageBrushArray Excpt"}},
    {"MUR_CopyFromImageBrushArray", [](Ctx &) { MUR_CopyFromImageBrushArray(0.6f); }, {},
     [](Ctx &c) { MUR_LoadImageBrushArray(c.f.strip.c_str()); }},
    {"MUR_FromClipboardToImageBrush", [](Ctx &) { MUR_FromClipboardToImageBrush(12); }, {"FromClipBoardToImageBrush Excpt"}},
    {"MUR_FillImageBrush", [](Ctx &) { MUR_FillImageBrush(1, 2, 3); }, {"FillImageBrush Excpt"}},
    {"MUR_ColorImageBrush", [](Ctx &) { MUR_ColorImageBrush(1, 2, 3); }, {"ColorImageBrush Excpt"}},
    {"MUR_CopyToImageBrush", [](Ctx &) { MUR_CopyToImageBrush(); }, {"CopyToImageBrush Excpt"}},
    {"MUR_SaveImageBrush", [](Ctx &c) { MUR_SaveImageBrush(c.f.outPng.c_str()); }, {"SaveImageBrush Excpt"}},
    {"MUR_SizeImageBrush", [](Ctx &) { MUR_SizeImageBrush(); }, {"SizeImageBrush Excpt"}},
    {"MUR_RotateImageBrush", [](Ctx &) { MUR_RotateImageBrush(30); }, {"RotateImageBrush Excpt", "SizeImageBrush Excpt"}},
    {"MUR_CopyFromImageBrush", [](Ctx &) { MUR_CopyFromImageBrush(40); }, {}},
    {"MUR_CopyFromImageBrushRotate", [](Ctx &) { MUR_CopyFromImageBrushRotate(40); }, {}, [](Ctx &) { MUR_RotateImageBrush(30); }},
    // Splines and point warp
    {"MUR_CalcSpline3", [](Ctx &) { MUR_CalcSpline3(1, 2, 30, 40, 60, 5, 0); }, {}},
    {"MUR_GetSplinePointCount", [](Ctx &) { MUR_GetSplinePointCount(); }, {}},
    {"MUR_GetSplinePointX", [](Ctx &) { MUR_GetSplinePointX(40); }, {}, [](Ctx &) { MUR_CalcSpline3(1, 2, 30, 40, 60, 5, 0); }},
    {"MUR_GetSplinePointY", [](Ctx &) { MUR_GetSplinePointY(40); }, {}, [](Ctx &) { MUR_CalcSpline3(1, 2, 30, 40, 60, 5, 0); }},
    {"MUR_WarpPointToPoint", [](Ctx &) { MUR_WarpPointToPoint(10, 10, 16, 12); }, {}},
    // Lua filter scripts
    {"MUR_LuaFilterRun", [](Ctx &c) {
       // Set inside call and not in prepare, so that setting, running and clearing stay together.
       // What the run wants to show in a message box goes to quietBox and is dropped. The row's
       // list is empty, so a script stopped by a refused allocation must not leave a text in the
       // last error.
       MUR_SetMessageBoxCallback(quietBox, nullptr);
       // filter.lua goes over each pixel and swaps red and blue, so 10, 20, 30 becomes 30, 20, 10;
       // then it reports progress 0.5 and merges with MERGE_MULTIPLY at 0.5. One run thus takes in
       // loading the script, reading and writing pixels, the progress report and the merge, so a
       // refusal can be tried wherever these allocate.
       MUR_LuaFilterRun(c.f.lua.c_str(), 500, 500, 500, 500, 500, 500, 0, 1, 1, 0, 0, 0, 0, 0);
       // resetProcessState has no step for this callback, so the row takes it down itself and
       // quietBox does not stay in place for calls that follow.
       MUR_SetMessageBoxCallback(nullptr, nullptr);
     }, {}},
    {"MUR_SetMessageBoxCallback", [](Ctx &) { MUR_SetMessageBoxCallback(quietBox, nullptr); MUR_SetMessageBoxCallback(nullptr, nullptr); }, {}},
    {"MUR_SetDebugOutputCallback", [](Ctx &) { MUR_SetDebugOutputCallback(quietDebug, nullptr); MUR_SetDebugOutputCallback(nullptr, nullptr); }, {}},
    {"MUR_SetEscapePressed", [](Ctx &) { MUR_SetEscapePressed(); }, {}},
    {"MUR_SetLuaFilterLimits", [](Ctx &) { MUR_SetLuaFilterLimits(1, 1, 16); MUR_SetLuaFilterLimits(0, 0, 0); }, {}},
    {"MUR_SetLuaFilterTrusted", [](Ctx &) { MUR_SetLuaFilterTrusted(0, nullptr); }, {}},
    // Host window and system queries
    {"MUR_SetStartDir", [](Ctx &c) { MUR_SetStartDir((c.f.dir.file("") + "/").c_str()); }, {}},
    {"MUR_GetWindowBackgroundColor", [](Ctx &) { MUR_GetWindowBackgroundColor(); }, {}},
    {"MUR_GetWindowTextColor", [](Ctx &) { MUR_GetWindowTextColor(); }, {}},
    {"MUR_GetWindowCaptionSize", [](Ctx &) { MUR_GetWindowCaptionSize(); }, {}},
    {"MUR_GetWindowSmallCaptionSize", [](Ctx &) { MUR_GetWindowSmallCaptionSize(); }, {}},
    {"MUR_GetWindowFixedFrameSize", [](Ctx &) { MUR_GetWindowFixedFrameSize(); }, {}},
    {"MUR_SetWindowAppearance", [](Ctx &) { MUR_SetWindowAppearance(-1, -1, -1, -1, -1); }, {}},
    {"MUR_GetTotalPhyMemory", [](Ctx &) { MUR_GetTotalPhyMemory(); }, {}},
    {"MUR_GetAvailPhyMemory", [](Ctx &) { MUR_GetAvailPhyMemory(); }, {}},
    {"MUR_GetTotalPgMemory", [](Ctx &) { MUR_GetTotalPgMemory(); }, {}},
    {"MUR_GetAvailPgMemory", [](Ctx &) { MUR_GetAvailPgMemory(); }, {}},
    {"MUR_GetTotalVirMemory", [](Ctx &) { MUR_GetTotalVirMemory(); }, {}},
    {"MUR_GetAvailVirMemory", [](Ctx &) { MUR_GetAvailVirMemory(); }, {}},
    {"MUR_IsCompositionEnabled", [](Ctx &) { MUR_IsCompositionEnabled(); }, {}},
    {"MUR_NotifySystemEvent", [](Ctx &) { MUR_NotifySystemEvent(0x7E, 0); }, {}},
    {"MUR_GetDirInfo", [](Ctx &) { MUR_GetDirInfo(); }, {}},
};

}  // namespace mur::hardening
