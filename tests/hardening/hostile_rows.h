// Every export that takes numbers, with the kind of each number and a call
// that takes them: the hostile-argument table, and calls the exports fuzzer
// fills with its own numbers. Host buffers are as large as the call says (the
// host's side of the contract); one no host could hold throws
// TooLargeForAHost before the call. A new export is one row.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <list>
#include <vector>

#include "hardening/call_context.h"

namespace mur::hardening {

// Pairs each number of an export with a class that decides which bad values it gets, then turns a
// full set of numbers into one call with host buffers of matching size. A row lists its numbers as
// Arg entries; the sweep copies their usual values into a V, replaces one position with each entry
// of hostileValues and hands the V to the row's call together with a fresh Hx. The call reads the
// numbers back by position and asks Hx for memory computed from those same numbers, so buffer and
// arguments agree even when a number is absurd. Hx must outlive the call, as it owns that memory.
enum class Kind { Value, Size, Stride, Count, Slot, CoordX, CoordY, Float };

// An aggregate that the helpers below fill by position, so the order of its fields matters. Rows
// go through the helpers rather than writing braces themselves, which keeps each limit in one
// place.
struct Arg {
  // Value takes a position out of the sweep: it keeps its usual number in each call of the row.
  // Among the other kinds hostileValues only tells Float apart; the integer kinds all get the same
  // six values and differ by past alone.
  Kind kind;
  // Stands in this position while another one is under test, so it should be a number with which
  // the export does its normal work. A double holds every int32_t exactly, so one field type
  // serves integers and floats alike.
  double usual;
  // For integer kinds it has to fit an int32_t, because V::i converts it back. With a limit of 100
  // it is 101; for a zero-based index it equals the number of entries.
  double past;  // the first value past the export's limit
};

// The sweep skips Value positions, so the 65536 is not tried there. Choosing val over another
// helper therefore removes six calls from the sweep for that argument.
inline Arg val(double usual) { return {Kind::Value, usual, 65536}; }
// The limit itself is still a legal side, hence the + 1. Brush and thumbnail sizes use this helper
// as well as document sides.
inline Arg size(double usual) { return {Kind::Size, usual, kMaxDocumentSide + 1}; }
// Eight bytes is the widest pixel in the table (the RGBA64 rows use kW * 8), so this is past the
// longest row for the 3 and 4 byte formats too. The 8.0 also makes the product a double.
inline Arg stride(double usual) { return {Kind::Stride, usual, (kMaxDocumentSide + 1) * 8.0}; }
// Without a second argument, past is one more than the pixels of the document, which suits the
// calls that take a pixel count. Rows with another limit pass their own, such as count(60, 101)
// for an opacity that ends at 100.
inline Arg count(double usual, double past = kW * kH + 1) { return {Kind::Count, usual, past}; }
// No + 1 here: slots count from 0, so with N slots the last one is N - 1 and N is already the
// first value outside.
inline Arg slot(double usual) { return {Kind::Slot, usual, kLayerSlotCount}; }
// Columns run from 0 to kW - 1, so kW itself is the first one outside the document. Some rows use
// it for a lone index too, such as the one of MUR_EffectName, where it just selects the integer
// list.
inline Arg x(double usual) { return {Kind::CoordX, usual, kW}; }
// The same reasoning as for x, with rows: kH - 1 is the last one inside. Keeping x and y apart
// matters whenever the document is not square.
inline Arg y(double usual) { return {Kind::CoordY, usual, kH}; }
// An angle has no kind of its own and is swept as a Count; only the limit differs, 361 being one
// past a full turn of 360 degrees.
inline Arg angle(double usual) { return {Kind::Count, usual, 361}; }
// 1e30 is far outside the range of an int32_t yet still finite as a float, whose largest value is
// about 3.4e38. It thus tests a huge ordinary number, apart from the infinities that hostileValues
// adds.
inline Arg flt(double usual) { return {Kind::Float, usual, 1e30}; }

// Returns six values for either branch, so a row costs six calls for each position that is not a
// Value. MUR_SwapLayers with its two slots makes 12 attempts; MUR_FromClipboardIntoEX has four
// swept positions out of six and makes 24. One of the values may equal the usual one, as with
// count(1, 4097), and then the call simply runs with ordinary arguments.
inline std::vector<double> hostileValues(const Arg &a) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  // NaN, the infinities and 1e30 have no int32_t counterpart, and converting them to one is
  // undefined behaviour in C++. A position declared with flt must therefore be read through V::f
  // or V::d in the row's call, not through V::i.
  if (a.kind == Kind::Float) return {std::nan(""), inf, -inf, -1.0, 0.0, a.past};
  // INT32_MIN is the value whose negation does not fit an int32_t, which is why the buffer helpers
  // below widen before they take an absolute value. All six entries, a.past included, are whole
  // numbers that V::i gives back unchanged.
  return {double(INT32_MIN), -1, 0, 1, a.past, double(INT32_MAX)};
}

// The numbers of one call, in the order of the row's args: index k here is entry k there. Strings
// and buffers have no index, so in MUR_SetTool the last angle is v.i(13) although two string
// arguments stand before it.
struct V {
  // Must hold as many entries as the row has args. The accessors do not check k, so a call that
  // reads an index beyond the row's list reads outside the vector.
  std::vector<double> a;
  // Exact for whole numbers in the int32_t range, which is what the integer kinds supply. A
  // fraction would be cut toward zero, and NaN or an out-of-range value must not get here.
  int32_t i(size_t k) const { return int32_t(a[k]); }
  // NaN and the infinities survive the conversion, and 1e30 is rounded to the nearest float but
  // stays finite, so the export receives the kind of value the sweep meant to send.
  float f(size_t k) const { return float(a[k]); }
  // Hands the stored number over without narrowing, for the rows that pass a double, such as
  // MUR_IPLPhotoPop.
  double d(size_t k) const { return a[k]; }
};

// A host buffer no host could hand over: the call is left out.
struct TooLargeForAHost {};

// 64 MiB, or 67108864 bytes, for each single buffer; a row that needs two may take twice that. It
// is 64 bits wide so that sizes can be compared before they are narrowed. Lowering it leaves out
// more calls, and the sweep fails unless the calls made outnumber those left out by more than four
// to one.
constexpr int64_t kLargestHostBuffer = int64_t(64) << 20;
// The largest single allocation any of these calls needs on the rich
// document (its random tables are the largest planes).
constexpr size_t kLargestAllocation = size_t(8) << 20;

// The memory side of one call. The base supplies the ready-made buffers that rows use directly,
// such as rgba64 and stream, while the methods here build buffers whose size depends on the
// numbers under test. runOne creates a new one for each call, so no bytes written by one call are
// seen by the next through these buffers.
struct Hx : HostBuffers {
  // What the rows write as c.f: the names of input and output files, passed on with c_str().
  // Because it is a reference, the object behind it has to live at least as long as this Hx.
  const Files &f = Files::get();
  // Keeps each buffer alive until the Hx is destroyed, after the call has returned. Adding to a
  // list does not move its earlier elements, and no vector is resized once made, so a pointer
  // handed out earlier stays good when one call needs two buffers, as in MUR_Memcpy.
  std::list<std::vector<uint8_t>> owned;

  // The one place where host memory is allocated; the other helpers work out a size and end here.
  // It returns a pointer to exactly n bytes, or to a single byte when n is zero or negative.
  uint8_t *bytes(int64_t n) {
    // Comes before the conversion to size_t and the allocation, so an oversized request costs no
    // memory. Exactly 64 MiB still passes.
    if (n > kLargestHostBuffer) throw TooLargeForAHost{};
    // At least one byte is requested, so an export given a count of 0 or -1 still gets a real
    // pointer rather than a null one. The size is not rounded up: with no slack after the end, the
    // sanitizer build can report an access just one byte too far. The fill gives each byte a
    // defined value, so exports that read the buffer do not read uninitialised memory.
    owned.emplace_back(size_t(n > 0 ? n : 1), uint8_t(0x5A));
    // The buffer just added is the last element, and the pointer is borrowed: the caller must not
    // free it.
    return owned.back().data();
  }
  // width x height pixels of bpp bytes, packed.
  uint8_t *px(int64_t bpp, int32_t w, int32_t h) {
    // Handles both signs before multiplying, since two negative sides would give a positive
    // product: -1 x -1 would look like one pixel. The export still gets called with the bad size
    // and has to refuse it.
    if (w <= 0 || h <= 0) return bytes(1);
    // Done in double because the integer product can overflow: 8 bytes times INT32_MAX times
    // INT32_MAX is about 3.7e19, while an int64_t ends near 9.2e18. Rounding in a double does no
    // harm at that distance from the limit.
    if (double(bpp) * w * h > double(kLargestHostBuffer)) throw TooLargeForAHost{};
    // The check above has bounded the product by 64 MiB, so it is exact here. The multiplication
    // starts with the int64_t, which keeps w * h from being computed in 32 bits.
    return bytes(bpp * w * h);
  }
  // h rows of rowBytes, stride apart; a negative stride starts at the last row.
  uint8_t *rows(int64_t rowBytes, int32_t stride, int32_t h) {
    // With no row to hold, one byte is enough. Returning here also guarantees that h - 1 is not
    // negative in the size and the offset below.
    if (rowBytes <= 0 || h <= 0) return bytes(1);
    // Widened before std::abs: the absolute value of INT32_MIN is 2147483648, which an int32_t
    // cannot hold. From here on step is the distance between rows, whichever way they run.
    const int64_t step = std::abs(int64_t(stride));
    // Only h - 1 steps are counted, then one row without padding. For rowBytes 12, stride 16 and h
    // 3 that is 12 + 32 = 44 bytes, not 48, so an export that touches the padding of the last row
    // leaves the buffer. A stride shorter than a row makes the rows overlap and is still covered:
    // stride 0 gives just 12 bytes.
    uint8_t *p = bytes(rowBytes + step * (h - 1));
    // For a negative stride the first row lies highest in memory. With rowBytes 12, stride -16 and
    // h 3 the result is p + 32; the rows then start at offsets 32, 16 and 0, and the first one
    // ends on the last byte of the 44. Returning p itself would send the second row in front of
    // the buffer.
    return stride < 0 ? p + step * (h - 1) : p;
  }
  // The rows of an inclusive rectangle.
  uint8_t *rectRows(int64_t bpp, int32_t stride, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    // Both ends count, hence the + 1: x from 4 to 12 is 9 pixels, or 36 bytes at 4 bytes each, and
    // y from 4 to 10 is 7 rows. The differences are taken in 64 bits because y0 = INT32_MIN with
    // y1 = 10 gives 2147483659 rows, more than an int32_t holds; std::min cuts that to INT32_MAX
    // and rows then finds it too large. If x1 is left of x0, the row size is zero or negative and
    // rows returns its single byte.
    return rows((int64_t(x1) - x0 + 1) * bpp, stride, int32_t(std::min<int64_t>(INT32_MAX, int64_t(y1) - y0 + 1)));
  }
  // An RGBA64 image holding the rectangle at (x, y), rows stridePx pixels apart.
  uint8_t *rect64(int32_t x, int32_t y, int32_t w, int32_t h, int32_t stridePx) {
    // Tested before the signs of x and y, so an empty rectangle at a negative position is still
    // passed to the export instead of being left out.
    if (w <= 0 || h <= 0) return bytes(1);
    // The pointer given to the export is the start of the image, not of the rectangle. A negative
    // x, y or stride would put pixels in front of that start, where no buffer size can help, so
    // the call cannot be made honestly and is dropped.
    if (x < 0 || y < 0 || stridePx < 0) throw TooLargeForAHost{};
    // Counts up to one past the last pixel of the last row, then converts to bytes. For x = 4, y =
    // 4, w = 2, h = 3 and a stride of 10 pixels it is ((4 + 3 - 1) * 10 + 4 + 2) * 8 = 528. The
    // first operand is a double, so neither y + h nor the product can overflow when one of them is
    // INT32_MAX.
    const double needed = ((double(y) + h - 1) * stridePx + x + w) * 8;
    // Compared while still a double, because a value too big for an int64_t could not be converted
    // below.
    if (needed > double(kLargestHostBuffer)) throw TooLargeForAHost{};
    // At 64 MiB or less the double holds the whole number exactly, so nothing is lost in the cast.
    // The caller passes x and y to the export along with this pointer; adding them here as well
    // would shift the rectangle twice.
    return bytes(int64_t(needed));
  }
  // A buffer read both packed (w x h pixels, at least the document's) and as
  // h rows of w pixels at the stride.
  uint8_t *packedAndRows(int32_t w, int32_t stride, int32_t h) {
    // Bytes for the packed reading, at 4 per pixel. Negative sides count as 0, and the document's
    // own kW * kH pixels are the lower bound: with w = -1 the buffer still covers the whole
    // document, for an export that goes by the document's size instead of by its arguments.
    const int64_t packed = std::max<int64_t>(int64_t(std::max(w, 0)) * std::max(h, 0), int64_t(kW) * kH) * 4;
    // Unlike the step in rows, this is the whole way from the first row to the last: stride -16
    // with h = 3 gives 32. With no rows it is 0, which also avoids a negative h - 1.
    const int64_t step = h > 0 ? std::abs(int64_t(stride)) * (h - 1) : 0;
    // The packed size is added to the row distance rather than compared with it, so that a packed
    // read still fits when the pointer returned is p + step. The w * 4 only decides when h is zero
    // or negative, since with at least one row the packed size is already no smaller than one row.
    uint8_t *p = bytes(step + std::max<int64_t>(packed, int64_t(w) * 4));
    // Leaves step bytes in front of the pointer for the rows that run backwards and the packed
    // size behind it. For w = 4, stride -16 and h = 3, the document's minimum aside, that is 32
    // bytes before and 48 after.
    return stride < 0 ? p + step : p;
  }
};

// Describes one export. A test compares the table with the exports of the header: one that takes
// numbers must appear exactly once, and a name that the header lacks fails.
struct HostileRow {
  // Has to match the spelling in the header letter by letter, as the table test compares it as
  // text. It also labels the failures of the row in the sweep's trace.
  const char *name;
  // Strings, buffers and null handles are not listed; the call supplies them itself. Changing the
  // order here without changing the indices in the call would send the bad values to the wrong
  // parameters while everything still compiles.
  std::vector<Arg> args;  // the number arguments, in order
  // A plain function pointer, so the lambdas in the table cannot capture anything: what they need
  // comes in through the two parameters. Values returned by the export are dropped, as runOne
  // judges a call by the allocations it made and by the state of the document afterwards.
  void (*call)(Hx &, const V &);
  // Makes runOne skip the kLargestAllocation check. Only MUR_Alloc sets it, because there a large
  // request is what the caller asked for and no sign of a runaway size in the engine.
  bool hostMemory = false;  // the size is the host's own request
};

// Each buffer is created while the arguments of the export are being evaluated, so
// TooLargeForAHost is thrown before the export is entered. Every call starts on a fresh engine
// with the rich document, so rows must not rely on each other; one that needs something extra sets
// it up in its own lambda, as the spline point rows do. The order only decides which half of the
// sweep a row falls into.
inline const std::vector<HostileRow> kHostileRows = {
    {"MUR_CreateImage", {size(kW), size(kH), size(kBrush), val(1)}, [](Hx &, const V &v) { MUR_CreateImage(nullptr, v.i(0), v.i(1), v.i(2), v.i(3)); }},
    {"MUR_NewSize", {size(kW), size(kH), size(kBrush), val(1)}, [](Hx &, const V &v) { MUR_NewSize(nullptr, v.i(0), v.i(1), v.i(2), v.i(3)); }},
    {"MUR_Alloc", {size(8)}, [](Hx &, const V &v) { MUR_Free(MUR_Alloc(v.i(0))); }, true},
    {"MUR_Memcpy", {count(kW * kH)}, [](Hx &c, const V &v) { MUR_Memcpy(c.px(1, v.i(0), 1), c.px(1, v.i(0), 1), v.i(0)); }},
    {"MUR_SetThreadCount", {count(0, 4097)}, [](Hx &, const V &v) { MUR_SetThreadCount(v.i(0)); }},
    {"MUR_CreateLayer", {slot(kNormal), size(kW), size(kH)}, [](Hx &, const V &v) { MUR_CreateLayer(v.i(0), v.i(1), v.i(2)); }},
    {"MUR_DeleteLayer", {slot(kNormal)}, [](Hx &, const V &v) { MUR_DeleteLayer(v.i(0)); }},
    {"MUR_SetLayer", {slot(kNormal)}, [](Hx &, const V &v) { MUR_SetLayer(v.i(0)); }},
    {"MUR_SetLayerOptions", {slot(kNormal), val(1), val(1), count(60, 101)}, [](Hx &, const V &v) { MUR_SetLayerOptions(v.i(0), v.i(1), v.i(2), v.i(3), "Normal"); }},
    {"MUR_SwapLayers", {slot(kNormal), slot(kNormal)}, [](Hx &, const V &v) { MUR_SwapLayers(v.i(0), v.i(1)); }},
    {"MUR_GetLayerData", {slot(kNormal)}, [](Hx &c, const V &v) { MUR_GetLayerData(c.rgba64.data(), v.i(0)); }},
    {"MUR_SetLayerData", {slot(kNormal)}, [](Hx &c, const V &v) { MUR_SetLayerData(c.rgba64.data(), v.i(0)); }},
    {"MUR_CopyLayerData", {slot(kNormal), slot(kNormal)}, [](Hx &, const V &v) { MUR_CopyLayerData(v.i(0), v.i(1)); }},
    {"MUR_FindDataExtentsLayer", {slot(kNormal)}, [](Hx &, const V &v) {
       // Out parameters, left without a value on purpose of the call alone: the row never reads
       // them, so it makes no difference here whether the export writes them for a slot it
       // refuses.
       int32_t l, t, r, b;
       // The slot is the only number and so the only entry in args. The four addresses are always
       // valid, which keeps a failure of this row tied to the slot.
       MUR_FindDataExtentsLayer(v.i(0), &l, &t, &r, &b);
     }},
    {"MUR_SetAlphaLayerOpacity", {count(40, 101)}, [](Hx &, const V &v) { MUR_SetAlphaLayerOpacity(v.i(0)); }},
    {"MUR_CreateTexture", {slot(kNormal)}, [](Hx &, const V &v) { MUR_CreateTexture(v.i(0)); }},
    {"MUR_SetColor", {val(1), val(1), val(1)}, [](Hx &, const V &v) { MUR_SetColor(v.i(0), v.i(1), v.i(2)); }},
    {"MUR_SetColor16", {val(1), val(1), val(1)}, [](Hx &, const V &v) { MUR_SetColor16(v.i(0), v.i(1), v.i(2)); }},
    {"MUR_SetColorBanks", {val(1), val(1), val(1), val(1), val(1), val(1), val(1), val(1), val(1), val(1), val(1), val(1)}, [](Hx &, const V &v) { MUR_SetColorBanks(v.i(0), v.i(1), v.i(2), v.i(3), v.i(4), v.i(5), v.i(6), v.i(7), v.i(8), v.i(9), v.i(10), v.i(11)); }},
    {"MUR_SetRandomSeed", {val(1)}, [](Hx &, const V &v) { MUR_SetRandomSeed(v.i(0)); }},
    {"MUR_SetShapeBlur", {count(2, 1001)}, [](Hx &, const V &v) { MUR_SetShapeBlur(v.i(0)); }},
    {"MUR_SetBlendStrength", {val(1)}, [](Hx &, const V &v) { MUR_SetBlendStrength(v.i(0)); }},
    {"MUR_SetBlendPrimaryColorStrength", {val(1)}, [](Hx &, const V &v) { MUR_SetBlendPrimaryColorStrength(v.i(0)); }},
    {"MUR_SetBlendRemix", {val(1)}, [](Hx &, const V &v) { MUR_SetBlendRemix(v.i(0)); }},
    {"MUR_SetDensity", {val(1)}, [](Hx &, const V &v) { MUR_SetDensity(v.i(0)); }},
    {"MUR_SetAlpha", {val(1)}, [](Hx &, const V &v) { MUR_SetAlpha(v.i(0)); }},
    {"MUR_SetColorVary", {val(1)}, [](Hx &, const V &v) { MUR_SetColorVary(v.i(0)); }},
    {"MUR_SetAlphaLocked", {val(1)}, [](Hx &, const V &v) { MUR_SetAlphaLocked(v.i(0)); }},
    {"MUR_SetColorLocked", {val(1)}, [](Hx &, const V &v) { MUR_SetColorLocked(v.i(0)); }},
    {"MUR_SetBlobLocked", {val(1)}, [](Hx &, const V &v) { MUR_SetBlobLocked(v.i(0)); }},
    {"MUR_SetImageBrushMode", {val(1)}, [](Hx &, const V &v) { MUR_SetImageBrushMode(v.i(0)); }},
    {"MUR_SetSolidBrushMode", {val(1)}, [](Hx &, const V &v) { MUR_SetSolidBrushMode(v.i(0)); }},
    {"MUR_SetAlphaLevel", {val(1)}, [](Hx &, const V &v) { MUR_SetAlphaLevel(v.i(0)); }},
    {"MUR_SetRotateBrushMode", {val(1), angle(30)}, [](Hx &, const V &v) { MUR_SetRotateBrushMode(v.i(0), v.i(1)); }},
    {"MUR_SetMixMode", {val(1), val(1)}, [](Hx &, const V &v) { MUR_SetMixMode(v.i(0), v.i(1)); }},
    {"MUR_SetSize", {size(8)}, [](Hx &, const V &v) { MUR_SetSize(v.i(0)); }},
    {"MUR_SetScaleSize", {size(8)}, [](Hx &, const V &v) { MUR_SetScaleSize(v.i(0)); }},
    {"MUR_SetPixColorVary", {val(1)}, [](Hx &, const V &v) { MUR_SetPixColorVary(v.i(0)); }},
    {"MUR_SetPixLumVary", {val(1)}, [](Hx &, const V &v) { MUR_SetPixLumVary(v.i(0)); }},
    {"MUR_SetTool", {flt(1), size(2), val(1), val(1), val(1), val(1), count(4, 1001), val(1), val(1), val(1), val(1), val(1), val(1), angle(0)}, [](Hx &, const V &v) { MUR_SetTool(v.f(0), v.i(1), v.i(2), v.i(3), v.i(4), v.i(5), v.i(6), v.i(7), v.i(8), v.i(9), v.i(10), v.i(11), v.i(12), "", "", v.i(13)); }},
    {"MUR_SetBrushShape", {val(1)}, [](Hx &c, const V &v) { MUR_SetBrushShape(c.f.script.c_str(), v.i(0)); }},
    {"MUR_SetBrushShape_ORIGINAL", {val(1)}, [](Hx &c, const V &v) { MUR_SetBrushShape_ORIGINAL(c.f.png.c_str(), v.i(0)); }},
    {"MUR_CreateBlobFromImage", {slot(kNormal), val(1)}, [](Hx &, const V &v) { MUR_CreateBlobFromImage(v.i(0), v.i(1)); }},
    {"MUR_DrawDabGrit", {x(4), y(4), val(1), val(1), val(1)}, [](Hx &, const V &v) { MUR_DrawDabGrit(v.i(0), v.i(1), v.i(2), v.i(3), v.i(4)); }},
    {"MUR_DrawDabGritMask", {x(4), y(4)}, [](Hx &, const V &v) { MUR_DrawDabGritMask(v.i(0), v.i(1)); }},
    {"MUR_DoCopyBlendBuffer", {x(4), y(4), val(1), val(1)}, [](Hx &c, const V &v) { MUR_DoCopyBlendBuffer(v.i(0), v.i(1), c.rgba64.data(), v.i(2), v.i(3)); }},
    {"MUR_CopyBlendBufferSurface", {x(4), y(4), val(1), val(1)}, [](Hx &, const V &v) { MUR_CopyBlendBufferSurface(v.i(0), v.i(1), v.i(2), v.i(3)); }},
    {"MUR_CopyBlendBufferLayer", {slot(kNormal), x(4), y(4), val(1)}, [](Hx &, const V &v) { MUR_CopyBlendBufferLayer(v.i(0), v.i(1), v.i(2), v.i(3)); }},
    {"MUR_CopyBlendBufferUnderLayer", {x(4), y(4), val(1)}, [](Hx &, const V &v) { MUR_CopyBlendBufferUnderLayer(v.i(0), v.i(1), v.i(2)); }},
    {"MUR_CopyBlendBufferHistory", {x(4), y(4), val(1)}, [](Hx &, const V &v) { MUR_CopyBlendBufferHistory(v.i(0), v.i(1), v.i(2)); }},
    {"MUR_CopyBlendBufferTrace", {x(4), y(4), val(1)}, [](Hx &, const V &v) { MUR_CopyBlendBufferTrace(v.i(0), v.i(1), v.i(2)); }},
    {"MUR_DoCopyBlendBufferMask", {x(4), y(4), val(1)}, [](Hx &, const V &v) { MUR_DoCopyBlendBufferMask(v.i(0), v.i(1), v.i(2)); }},
    {"MUR_DoMixBlendBuffer", {x(4), y(4), val(1)}, [](Hx &c, const V &v) { MUR_DoMixBlendBuffer(v.i(0), v.i(1), c.rgba64.data(), v.i(2)); }},
    {"MUR_MixBlendBufferSurface", {x(4), y(4), val(1)}, [](Hx &, const V &v) { MUR_MixBlendBufferSurface(v.i(0), v.i(1), v.i(2)); }},
    {"MUR_MixBlendBufferLayer", {slot(kNormal), x(4), y(4), val(1)}, [](Hx &, const V &v) { MUR_MixBlendBufferLayer(v.i(0), v.i(1), v.i(2), v.i(3)); }},
    {"MUR_MixBlendBufferUnderLayer", {x(4), y(4), val(1)}, [](Hx &, const V &v) { MUR_MixBlendBufferUnderLayer(v.i(0), v.i(1), v.i(2)); }},
    {"MUR_MixBlendBufferHistory", {x(4), y(4), val(1)}, [](Hx &, const V &v) { MUR_MixBlendBufferHistory(v.i(0), v.i(1), v.i(2)); }},
    {"MUR_MixBlendBufferTrace", {x(4), y(4), val(1)}, [](Hx &, const V &v) { MUR_MixBlendBufferTrace(v.i(0), v.i(1), v.i(2)); }},
    {"MUR_DoColorBlendBuffer", {x(4), y(4), val(1), val(1), val(1), val(1), val(1)}, [](Hx &, const V &v) { MUR_DoColorBlendBuffer(v.i(0), v.i(1), v.i(2), v.i(3), v.i(4), v.i(5), v.i(6)); }},
    {"MUR_FillBlendBuffer", {val(1), val(1), val(1), val(1)}, [](Hx &, const V &v) { MUR_FillBlendBuffer(v.i(0), v.i(1), v.i(2), v.i(3)); }},
    {"MUR_FilterBlendBuffer", {val(1), count(40, 101)}, [](Hx &, const V &v) { MUR_FilterBlendBuffer(v.i(0), v.i(1)); }},
    {"MUR_ReadTabletPressure", {x(4)}, [](Hx &, const V &v) { MUR_ReadTabletPressure(v.i(0)); }},
    {"MUR_ReadRawTabletPressure", {x(4)}, [](Hx &, const V &v) { MUR_ReadRawTabletPressure(v.i(0)); }},
    {"MUR_ReadTabletX", {x(4)}, [](Hx &, const V &v) { MUR_ReadTabletX(v.i(0)); }},
    {"MUR_ReadTabletY", {x(4)}, [](Hx &, const V &v) { MUR_ReadTabletY(v.i(0)); }},
    {"MUR_PacketStatus", {x(4)}, [](Hx &, const V &v) { MUR_PacketStatus(v.i(0)); }},
    {"MUR_IsPacketInvert", {x(4)}, [](Hx &, const V &v) { MUR_IsPacketInvert(v.i(0)); }},
    {"MUR_MergeLayer", {slot(kNormal), slot(kNormal)}, [](Hx &, const V &v) { MUR_MergeLayer(v.i(0), v.i(1)); }},
    {"MUR_MergeLayerIntoRect", {slot(kNormal), x(4), y(4), size(kW), size(kH)}, [](Hx &c, const V &v) { MUR_MergeLayerIntoRect(v.i(0), c.px(8, v.i(3), v.i(4)), v.i(1), v.i(2), v.i(3), v.i(4)); }},
    {"MUR_MergeLayerInto", {slot(kNormal)}, [](Hx &c, const V &v) { MUR_MergeLayerInto(v.i(0), c.rgba64.data()); }},
    {"MUR_MergeRect", {x(4), y(4), size(kW), size(kH)}, [](Hx &c, const V &v) { MUR_MergeRect(c.px(8, v.i(2), v.i(3)), v.i(0), v.i(1), v.i(2), v.i(3)); }},
    {"MUR_MergePaintLayer", {slot(kNormal)}, [](Hx &, const V &v) { MUR_MergePaintLayer(v.i(0)); }},
    {"MUR_GetColorAtMerged", {x(4), y(4)}, [](Hx &, const V &v) { MUR_GetColorAtMerged(v.i(0), v.i(1)); }},
    {"MUR_LoadRGBA32Layer", {stride(kW * 4), slot(kNormal), x(4), y(4), size(kW), size(kH), val(1)}, [](Hx &c, const V &v) { MUR_LoadRGBA32Layer(c.rows(int64_t(v.i(4)) * 4, v.i(0), v.i(5)), v.i(0), v.i(1), v.i(2), v.i(3), v.i(4), v.i(5), v.i(6)); }},
    {"MUR_LoadRGBA32", {stride(kW * 4), val(1)}, [](Hx &c, const V &v) { MUR_LoadRGBA32(c.rows(kW * 4, v.i(0), kH), v.i(0), v.i(1)); }},
    {"MUR_LoadRGBA32Into", {stride(kW * 4), slot(kNormal), x(4), y(4), size(kW), size(kH)}, [](Hx &c, const V &v) { MUR_LoadRGBA32Into(c.rows(int64_t(v.i(4)) * 4, v.i(0), v.i(5)), v.i(0), v.i(1), v.i(2), v.i(3), v.i(4), v.i(5)); }},
    {"MUR_LoadRGB24", {stride(kW * 3), val(1)}, [](Hx &c, const V &v) { MUR_LoadRGB24(c.rows(kW * 3, v.i(0), kH), v.i(0), v.i(1)); }},
    {"MUR_LoadRGB24ToAlpha", {stride(kW * 3), val(1)}, [](Hx &c, const V &v) { MUR_LoadRGB24ToAlpha(c.rows(kW * 3, v.i(0), kH), v.i(0), v.i(1)); }},
    {"MUR_Load", {stride(kW * 3), size(kW), size(kH)}, [](Hx &c, const V &v) { MUR_Load(c.rows(int64_t(v.i(1)) * 3, v.i(0), v.i(2)), v.i(0), v.i(1), v.i(2)); }},
    {"MUR_SetRGBA64Layer", {stride(kW * 8), slot(kNormal)}, [](Hx &c, const V &v) { MUR_SetRGBA64Layer(c.rows(kW * 8, v.i(0), kH), v.i(0), v.i(1)); }},
    {"MUR_LoadRGBA32Layer_BAD", {stride(kW * 4), slot(kNormal), size(kW), size(kH), val(1)}, [](Hx &c, const V &v) { MUR_LoadRGBA32Layer_BAD(c.packedAndRows(v.i(2), v.i(0), v.i(3)), v.i(0), v.i(1), v.i(2), v.i(3), v.i(4)); }},
    {"MUR_GetRGB24", {stride(kW * 3)}, [](Hx &c, const V &v) { MUR_GetRGB24(c.rows(kW * 3, v.i(0), kH), v.i(0)); }},
    {"MUR_GetRGB24Layer", {stride(kW * 3), slot(kNormal)}, [](Hx &c, const V &v) { MUR_GetRGB24Layer(c.rows(kW * 3, v.i(0), kH), v.i(0), v.i(1)); }},
    {"MUR_GetRGB24FromAlpha", {stride(kW * 3)}, [](Hx &c, const V &v) { MUR_GetRGB24FromAlpha(c.rows(kW * 3, v.i(0), kH), v.i(0)); }},
    {"MUR_GetRGBA32", {stride(kW * 4)}, [](Hx &c, const V &v) { MUR_GetRGBA32(c.rows(kW * 4, v.i(0), kH), v.i(0)); }},
    {"MUR_GetRGBA32Layer", {stride(kW * 4), slot(kNormal)}, [](Hx &c, const V &v) { MUR_GetRGBA32Layer(c.rows(kW * 4, v.i(0), kH), v.i(0), v.i(1)); }},
    {"MUR_GetRGBA64Layer", {stride(kW * 8), slot(kNormal)}, [](Hx &c, const V &v) { MUR_GetRGBA64Layer(c.rows(kW * 8, v.i(0), kH), v.i(0), v.i(1)); }},
    {"MUR_GetRGBA64LayerRect", {stride(kW * 8), slot(kNormal), x(4), y(4), size(kW), size(kH)}, [](Hx &c, const V &v) { MUR_GetRGBA64LayerRect(c.rows(int64_t(v.i(4)) * 8, v.i(0), v.i(5)), v.i(0), v.i(1), v.i(2), v.i(3), v.i(4), v.i(5)); }},
    {"MUR_GetRGB24FromRGBA64Rect", {stride(kW * 3), stride(kW * 8), x(4), y(4), size(kW), size(kH)}, [](Hx &c, const V &v) { MUR_GetRGB24FromRGBA64Rect(c.rows(int64_t(v.i(4)) * 3, v.i(0), v.i(5)), v.i(0), c.rows(int64_t(v.i(4)) * 8, v.i(1), v.i(5)), v.i(1), v.i(2), v.i(3), v.i(4), v.i(5)); }},
    {"MUR_GetRGB24FromRGBA64", {stride(kW * 3), stride(kW * 8)}, [](Hx &c, const V &v) { MUR_GetRGB24FromRGBA64(c.rows(kW * 3, v.i(0), kH), v.i(0), c.rows(kW * 8, v.i(1), kH), v.i(1)); }},
    {"MUR_GetRGBA32FromRGBA64Rect", {stride(kW * 4), stride(kW * 8), x(4), y(4), size(kW), size(kH)}, [](Hx &c, const V &v) { MUR_GetRGBA32FromRGBA64Rect(c.rows(int64_t(v.i(4)) * 4, v.i(0), v.i(5)), v.i(0), c.rows(int64_t(v.i(4)) * 8, v.i(1), v.i(5)), v.i(1), v.i(2), v.i(3), v.i(4), v.i(5)); }},
    {"MUR_GetRGBA32FromRGBA64", {stride(kW * 4), size(kW), size(kH), stride(kW * 8)}, [](Hx &c, const V &v) { MUR_GetRGBA32FromRGBA64(c.rows(int64_t(v.i(1)) * 4, v.i(0), v.i(2)), v.i(0), v.i(1), v.i(2), c.rows(int64_t(v.i(1)) * 8, v.i(3), v.i(2)), v.i(3)); }},
    {"MUR_RGBA64RectToRGBA32", {x(4), y(4), size(kW), size(kH), stride(kW), val(1)}, [](Hx &c, const V &v) { MUR_RGBA64RectToRGBA32(c.rect64(v.i(0), v.i(1), v.i(2), v.i(3), v.i(4)), v.i(0), v.i(1), v.i(2), v.i(3), v.i(4), v.i(5), c.px(4, v.i(2), v.i(3))); }},
    {"MUR_RGBA64RectToRGBA24", {x(4), y(4), size(kW), size(kH), stride(kW), val(1)}, [](Hx &c, const V &v) { MUR_RGBA64RectToRGBA24(c.rect64(v.i(0), v.i(1), v.i(2), v.i(3), v.i(4)), v.i(0), v.i(1), v.i(2), v.i(3), v.i(4), v.i(5), c.px(3, v.i(2), v.i(3))); }},
    {"MUR_SetPixelRGB24", {stride(kW * 3), x(4), y(4), val(1), val(1), val(1)}, [](Hx &c, const V &v) { MUR_SetPixelRGB24(c.rows(kW * 3, v.i(0), kH), v.i(0), v.i(1), v.i(2), v.i(3), v.i(4), v.i(5)); }},
    {"MUR_Clear", {val(1), val(1), val(1), val(1)}, [](Hx &, const V &v) { MUR_Clear(v.i(0), v.i(1), v.i(2), v.i(3)); }},
    {"MUR_ClearMasked", {val(1), val(1), val(1), val(1)}, [](Hx &, const V &v) { MUR_ClearMasked(v.i(0), v.i(1), v.i(2), v.i(3)); }},
    {"MUR_ClearMaskedAlpha", {val(1), val(1), val(1), val(1)}, [](Hx &, const V &v) { MUR_ClearMaskedAlpha(v.i(0), v.i(1), v.i(2), v.i(3)); }},
    {"MUR_ClearRGBA64", {stride(kW * 8), val(1), val(1), val(1), val(1)}, [](Hx &c, const V &v) { MUR_ClearRGBA64(c.rows(kW * 8, v.i(0), kH), v.i(0), v.i(1), v.i(2), v.i(3), v.i(4)); }},
    {"MUR_ClearRGBA32", {stride(kW * 4), val(1), val(1), val(1), val(1)}, [](Hx &c, const V &v) { MUR_ClearRGBA32(c.rows(kW * 4, v.i(0), kH), v.i(0), v.i(1), v.i(2), v.i(3), v.i(4)); }},
    {"MUR_ClearRGBA32Buf", {size(kW), size(kH), val(1), val(1), val(1), val(1)}, [](Hx &c, const V &v) { MUR_ClearRGBA32Buf(c.px(4, v.i(0), v.i(1)), v.i(0), v.i(1), v.i(2), v.i(3), v.i(4), v.i(5)); }},
    {"MUR_GetRed64", {x(4), y(4)}, [](Hx &, const V &v) { MUR_GetRed64(v.i(0), v.i(1)); }},
    {"MUR_GetGreen64", {x(4), y(4)}, [](Hx &, const V &v) { MUR_GetGreen64(v.i(0), v.i(1)); }},
    {"MUR_GetBlue64", {x(4), y(4)}, [](Hx &, const V &v) { MUR_GetBlue64(v.i(0), v.i(1)); }},
    {"MUR_GetAlpha64", {x(4), y(4)}, [](Hx &, const V &v) { MUR_GetAlpha64(v.i(0), v.i(1)); }},
    {"MUR_GetRGBAAt", {x(4), y(4)}, [](Hx &c, const V &v) { MUR_GetRGBAAt(v.i(0), v.i(1), c.rgba64.data()); }},
    {"MUR_GetRGBAAtSurface", {x(4), y(4)}, [](Hx &, const V &v) { MUR_GetRGBAAtSurface(v.i(0), v.i(1)); }},
    {"MUR_GetRGBAAtUnderLayer", {x(4), y(4)}, [](Hx &, const V &v) { MUR_GetRGBAAtUnderLayer(v.i(0), v.i(1)); }},
    {"MUR_GetRGBAAtLayer", {x(4), y(4), slot(kNormal)}, [](Hx &, const V &v) { MUR_GetRGBAAtLayer(v.i(0), v.i(1), v.i(2)); }},
    {"MUR_GetRGBAAtTrace", {x(4), y(4)}, [](Hx &, const V &v) { MUR_GetRGBAAtTrace(v.i(0), v.i(1)); }},
    {"MUR_GetColorAt", {x(4), y(4)}, [](Hx &c, const V &v) { MUR_GetColorAt(v.i(0), v.i(1), c.rgba64.data()); }},
    {"MUR_GetColorAtSurface", {x(4), y(4)}, [](Hx &, const V &v) { MUR_GetColorAtSurface(v.i(0), v.i(1)); }},
    {"MUR_GetColorAtUnderLayer", {x(4), y(4)}, [](Hx &, const V &v) { MUR_GetColorAtUnderLayer(v.i(0), v.i(1)); }},
    {"MUR_GetColorAtLayer", {x(4), y(4), slot(kNormal)}, [](Hx &, const V &v) { MUR_GetColorAtLayer(v.i(0), v.i(1), v.i(2)); }},
    {"MUR_GetColorAtTrace", {x(4), y(4)}, [](Hx &, const V &v) { MUR_GetColorAtTrace(v.i(0), v.i(1)); }},
    {"MUR_GetColorAtHistory", {x(4), y(4)}, [](Hx &, const V &v) { MUR_GetColorAtHistory(v.i(0), v.i(1)); }},
    {"MUR_SetUndoLevels", {count(20, 501)}, [](Hx &, const V &v) { MUR_SetUndoLevels(v.i(0)); }},
    {"MUR_SetUndoMB", {count(1, 4097)}, [](Hx &, const V &v) { MUR_SetUndoMB(v.i(0)); }},
    {"MUR_SaveUndoBackBuffer", {slot(kNormal)}, [](Hx &, const V &v) { MUR_SaveUndoBackBuffer(v.i(0)); }},
    {"MUR_SaveUndoBuffer", {val(1), val(1)}, [](Hx &, const V &v) { MUR_SaveUndoBuffer(v.i(0), v.i(1)); }},
    {"MUR_ReduceUndo", {count(1, 1 << 20)}, [](Hx &, const V &v) { MUR_ReduceUndo(v.i(0)); }},
    {"MUR_RLECompressRGBA64ToRGBA32", {count(kW * kH)}, [](Hx &c, const V &v) { MUR_RLECompressRGBA64ToRGBA32(c.px(8, v.i(0), 1), c.px(5, v.i(0), 1), v.i(0)); }},
    {"MUR_RLEUncompressRGBA32ToRGBA64", {count(kW * kH)}, [](Hx &c, const V &v) { MUR_RLEUncompressRGBA32ToRGBA64(c.px(5, v.i(0), 1), c.px(8, v.i(0), 1), v.i(0)); }},
    {"MUR_RLECompressG16ToG8", {count(kW * kH)}, [](Hx &c, const V &v) { MUR_RLECompressG16ToG8(c.px(2, v.i(0), 1), c.px(2, v.i(0), 1), v.i(0)); }},
    {"MUR_RLEUncompressG8ToG16", {count(kW * kH)}, [](Hx &c, const V &v) { MUR_RLEUncompressG8ToG16(c.px(2, v.i(0), 1), c.px(2, v.i(0), 1), v.i(0)); }},
    {"MUR_GetRGBA32LayerLineRLE", {slot(kNormal), y(4)}, [](Hx &c, const V &v) { MUR_GetRGBA32LayerLineRLE(c.stream.data(), v.i(0), v.i(1)); }},
    {"MUR_PutRGBA32LayerLineRLE", {slot(kNormal), y(4)}, [](Hx &c, const V &v) { MUR_PutRGBA32LayerLineRLE(c.stream.data(), v.i(0), v.i(1)); }},
    {"MUR_GetMaskLineRLE", {y(4)}, [](Hx &c, const V &v) { MUR_GetMaskLineRLE(c.stream.data(), v.i(0)); }},
    {"MUR_PutMaskLineRLE", {y(4)}, [](Hx &c, const V &v) { MUR_PutMaskLineRLE(c.stream.data(), v.i(0)); }},
    {"MUR_GetRGBA32LayerCompressed", {val(1), count(kW * kH), slot(kNormal), val(1)}, [](Hx &c, const V &v) { MUR_GetRGBA32LayerCompressed(c.px(1, v.i(1), 1), v.i(0), v.i(1), v.i(2), v.i(3)); }},
    {"MUR_LoadRGBA32LayerCompressed", {val(1), count(kW * kH), slot(kNormal)}, [](Hx &c, const V &v) { MUR_LoadRGBA32LayerCompressed(c.px(1, v.i(1), 1), v.i(0), v.i(1), v.i(2)); }},
    {"MUR_GetResizedNewRGBA24", {size(kW), size(kH)}, [](Hx &c, const V &v) { MUR_GetResizedNewRGBA24(c.px(3, v.i(0), v.i(1)), v.i(0), v.i(1)); }},
    {"MUR_ReadFromFileRGB24", {size(kW), size(kH)}, [](Hx &c, const V &v) { MUR_ReadFromFileRGB24(c.px(3, v.i(0), v.i(1)), v.i(0), v.i(1), c.f.png.c_str()); }},
    {"MUR_ReadFromFileRGBA32", {size(kW), size(kH)}, [](Hx &c, const V &v) { MUR_ReadFromFileRGBA32(c.px(4, v.i(0), v.i(1)), v.i(0), v.i(1), c.f.png.c_str()); }},
    {"MUR_WriteToFileRGB24", {size(kW), size(kH), count(96, 601)}, [](Hx &c, const V &v) { MUR_WriteToFileRGB24(c.px(3, v.i(0), v.i(1)), v.i(0), v.i(1), c.f.outBmp.c_str(), ".bmp", v.i(2)); }},
    {"MUR_WriteToFileRGBA32", {size(kW), size(kH), count(96, 601)}, [](Hx &c, const V &v) { MUR_WriteToFileRGBA32(c.px(4, v.i(0), v.i(1)), v.i(0), v.i(1), c.f.outPng.c_str(), ".png", v.i(2)); }},
    {"MUR_SavePageToFileRGB24", {count(96, 601)}, [](Hx &c, const V &v) { MUR_SavePageToFileRGB24(c.f.outBmp.c_str(), ".bmp", v.i(0)); }},
    {"MUR_SavePageToFileRGB32", {count(96, 601)}, [](Hx &c, const V &v) { MUR_SavePageToFileRGB32(c.f.outPng.c_str(), ".tga", v.i(0)); }},
    {"MUR_MakeThumbnail", {size(8)}, [](Hx &c, const V &v) { MUR_MakeThumbnail(c.f.strip.c_str(), c.f.outBmp.c_str(), v.i(0)); }},
    {"MUR_MakeWebPic", {size(kW), size(kH)}, [](Hx &c, const V &v) { MUR_MakeWebPic(c.f.strip.c_str(), c.f.outJpg.c_str(), v.i(0), v.i(1)); }},
    {"MUR_IPLImageProcess", {val(1), val(1), count(300, 1001), val(1), val(1), val(1), val(1), val(1), val(1), val(1), val(1), val(1), val(1), val(1), val(1), val(1), val(1), val(1), val(1)}, [](Hx &, const V &v) { MUR_IPLImageProcess(v.i(0), "Gaussian Blur", v.i(1), v.i(2), v.i(3), v.i(4), v.i(5), v.i(6), v.i(7), v.i(8), v.i(9), v.i(10), v.i(11), v.i(12), v.i(13), v.i(14), v.i(15), v.i(16), v.i(17), v.i(18), ""); }},
    {"MUR_EffectName", {x(4)}, [](Hx &, const V &v) { MUR_EffectName(v.i(0)); }},
    {"MUR_IPLText", {val(1), val(1), val(1), x(4), y(4), val(1), val(1), val(1), val(1), val(1)}, [](Hx &, const V &v) { MUR_IPLText(v.i(0), v.i(1), v.i(2), v.i(3), v.i(4), v.i(5), v.i(6), v.i(7), v.i(8), "Ag", v.i(9)); }},
    {"MUR_IPLRectangle", {val(1), val(1), val(1), x(4), y(4), x(12), y(10), val(1)}, [](Hx &, const V &v) { MUR_IPLRectangle(v.i(0), v.i(1), v.i(2), v.i(3), v.i(4), v.i(5), v.i(6), v.i(7)); }},
    {"MUR_IPLEllipse", {val(1), val(1), val(1), x(4), y(4), x(12), y(10), val(1)}, [](Hx &, const V &v) { MUR_IPLEllipse(v.i(0), v.i(1), v.i(2), v.i(3), v.i(4), v.i(5), v.i(6), v.i(7)); }},
    {"MUR_IPLGradient", {val(1), val(1), val(1), val(1), val(1), val(1), val(1), val(1), val(1), val(1), val(1), val(1), count(4, 5), x(4), y(4), x(12), y(10)}, [](Hx &, const V &v) { MUR_IPLGradient(v.i(0), v.i(1), v.i(2), v.i(3), v.i(4), v.i(5), v.i(6), v.i(7), v.i(8), v.i(9), v.i(10), v.i(11), v.i(12), v.i(13), v.i(14), v.i(15), v.i(16), "Linear"); }},
    {"MUR_IPLInit", {val(1)}, [](Hx &, const V &v) { MUR_IPLInit(v.i(0)); }},
    {"MUR_IPLResize", {size(kW), size(kH)}, [](Hx &, const V &v) { MUR_IPLResize(v.i(0), v.i(1), "Bilinear"); }},
    {"MUR_IPLSeamCarvingRGBA", {size(kW), size(kH), val(1)}, [](Hx &, const V &v) { MUR_IPLSeamCarvingRGBA(v.i(0), v.i(1), v.i(2)); }},
    {"MUR_IPLResizePage", {size(kW), size(kH)}, [](Hx &, const V &v) { MUR_IPLResizePage(v.i(0), v.i(1), "TL"); }},
    {"MUR_IPLCrop", {x(4), y(4), x(12), y(10)}, [](Hx &, const V &v) { MUR_IPLCrop(v.i(0), v.i(1), v.i(2), v.i(3)); }},
    {"MUR_IPLPan", {x(4), y(4), val(1), val(1), val(1), val(1), val(1), val(1)}, [](Hx &, const V &v) { MUR_IPLPan(v.i(0), v.i(1), v.i(2), v.i(3), v.i(4), v.i(5), v.i(6), v.i(7)); }},
    {"MUR_AdjustRGBA32ByMaskAndTexture", {size(kW), size(kH)}, [](Hx &c, const V &v) { MUR_AdjustRGBA32ByMaskAndTexture(c.px(4, v.i(0), v.i(1)), v.i(0), v.i(1)); }},
    {"MUR_AdjustRGBA32RectByMaskAndTexture", {x(4), y(4), size(kW), size(kH)}, [](Hx &c, const V &v) { MUR_AdjustRGBA32RectByMaskAndTexture(c.px(4, v.i(2), v.i(3)), v.i(0), v.i(1), v.i(2), v.i(3)); }},
    {"MUR_AdjustRGBA32ForAlphaComp", {val(1)}, [](Hx &c, const V &v) { MUR_AdjustRGBA32ForAlphaComp(v.i(0), c.rgba32.data()); }},
    {"MUR_AdjustRGBA32PreFilter", {size(kW), size(kH)}, [](Hx &c, const V &v) { MUR_AdjustRGBA32PreFilter(c.px(4, v.i(0), v.i(1)), v.i(0), v.i(1)); }},
    {"MUR_AdjustRGBA32PostFilter", {size(kW), size(kH)}, [](Hx &c, const V &v) { MUR_AdjustRGBA32PostFilter(c.px(4, v.i(0), v.i(1)), v.i(0), v.i(1)); }},
    {"MUR_AdjustRGBA64PreFilter", {size(kW), size(kH)}, [](Hx &c, const V &v) { MUR_AdjustRGBA64PreFilter(c.px(8, v.i(0), v.i(1)), v.i(0), v.i(1)); }},
    {"MUR_AdjustRGBA64PostFilter", {size(kW), size(kH)}, [](Hx &c, const V &v) { MUR_AdjustRGBA64PostFilter(c.px(8, v.i(0), v.i(1)), v.i(0), v.i(1)); }},
    {"MUR_ProcessBuffer_HSLAdjust", {size(kW), size(kH), val(1), val(1), val(1)}, [](Hx &c, const V &v) { MUR_ProcessBuffer_HSLAdjust(c.px(4, v.i(0), v.i(1)), v.i(0), v.i(1), v.i(2), v.i(3), v.i(4)); }},
    {"MUR_ProcessBuffer_HSVAdjust", {size(kW), size(kH), val(1), val(1), val(1)}, [](Hx &c, const V &v) { MUR_ProcessBuffer_HSVAdjust(c.px(4, v.i(0), v.i(1)), v.i(0), v.i(1), v.i(2), v.i(3), v.i(4)); }},
    {"MUR_IPLDisplacementBummp", {flt(1), val(1)}, [](Hx &c, const V &v) { MUR_IPLDisplacementBummp(c.f.script.c_str(), v.d(0), v.i(1)); }},
    {"MUR_BlurMoreBufferRGB24", {size(kW), size(kH), count(10, 1001), val(1)}, [](Hx &c, const V &v) { MUR_BlurMoreBufferRGB24(c.px(3, v.i(0), v.i(1)), v.i(0), v.i(1), v.i(2), v.i(3)); }},
    {"MUR_IPLPhotoPop", {count(200, 1001), flt(1), val(1)}, [](Hx &, const V &v) { MUR_IPLPhotoPop(v.i(0), v.d(1), v.i(2)); }},
    {"MUR_Render", {stride(kW * 3), x(4), y(4), size(kW), size(kH)}, [](Hx &c, const V &v) { MUR_Render(c.rows(int64_t(v.i(3)) * 3, v.i(0), v.i(4)), v.i(0), v.i(1), v.i(2), v.i(3), v.i(4)); }},
    {"MUR_SetScale", {count(1, 65), flt(1)}, [](Hx &, const V &v) { MUR_SetScale(v.i(0), v.f(1)); }},
    {"MUR_SetOffset", {x(4), y(4)}, [](Hx &, const V &v) { MUR_SetOffset(v.i(0), v.i(1)); }},
    {"MUR_SetViewSize", {size(kW), size(kH)}, [](Hx &, const V &v) { MUR_SetViewSize(v.i(0), v.i(1)); }},
    {"MUR_SetTracingMode", {val(1)}, [](Hx &, const V &v) { MUR_SetTracingMode(v.i(0)); }},
    {"MUR_DisplayMask", {val(1)}, [](Hx &, const V &v) { MUR_DisplayMask(v.i(0)); }},
    {"MUR_EnableMask", {val(1)}, [](Hx &, const V &v) { MUR_EnableMask(v.i(0)); }},
    {"MUR_SetGridSpacing", {val(1)}, [](Hx &, const V &v) { MUR_SetGridSpacing(v.i(0)); }},
    {"MUR_SetGrid", {val(1)}, [](Hx &, const V &v) { MUR_SetGrid(v.i(0)); }},
    {"MUR_SetWindowRedraw", {val(1)}, [](Hx &, const V &v) { MUR_SetWindowRedraw(nullptr, v.i(0)); }},
    {"MUR_CreatePaintLayer", {count(60, 101)}, [](Hx &, const V &v) { MUR_CreatePaintLayer(v.i(0), "Normal"); }},
    {"MUR_InvertAlpha", {slot(kNormal)}, [](Hx &, const V &v) { MUR_InvertAlpha(v.i(0)); }},
    {"MUR_SetLayerAlpha", {slot(kNormal), val(1)}, [](Hx &, const V &v) { MUR_SetLayerAlpha(v.i(0), v.i(1)); }},
    {"MUR_NormalizeLayerAlpha", {slot(kNormal)}, [](Hx &, const V &v) { MUR_NormalizeLayerAlpha(v.i(0)); }},
    {"MUR_SetColorAlpha", {val(1), val(1), val(1)}, [](Hx &, const V &v) { MUR_SetColorAlpha(v.i(0), v.i(1), v.i(2)); }},
    {"MUR_SetColorAlphaRGBABuf", {size(kW), size(kH), val(1), val(1), val(1)}, [](Hx &c, const V &v) { MUR_SetColorAlphaRGBABuf(c.px(4, v.i(0), v.i(1)), v.i(0), v.i(1), v.i(2), v.i(3), v.i(4)); }},
    {"MUR_SetColorRGBABuf", {size(kW), size(kH), val(1), val(1), val(1)}, [](Hx &c, const V &v) { MUR_SetColorRGBABuf(c.px(4, v.i(0), v.i(1)), v.i(0), v.i(1), v.i(2), v.i(3), v.i(4)); }},
    {"MUR_SetAlphaFromRGBAImageColor", {val(1), val(1), val(1)}, [](Hx &c, const V &v) { MUR_SetAlphaFromRGBAImageColor(c.rgba32.data(), v.i(0), v.i(1), v.i(2)); }},
    {"MUR_SetMaskOptions", {val(1), val(1), val(1), val(1), val(1), val(1), val(1)}, [](Hx &, const V &v) { MUR_SetMaskOptions(v.i(0), v.i(1), v.i(2), v.i(3), v.i(4), v.i(5), v.i(6)); }},
    {"MUR_ClearMask", {val(1), val(1), val(1)}, [](Hx &, const V &v) { MUR_ClearMask(v.i(0), v.i(1), v.i(2)); }},
    {"MUR_GetMask64", {x(4), y(4)}, [](Hx &, const V &v) { MUR_GetMask64(v.i(0), v.i(1)); }},
    {"MUR_SaveMask", {stride(kW * 3)}, [](Hx &c, const V &v) { MUR_SaveMask(c.rows(kW * 3, v.i(0), kH), v.i(0)); }},
    {"MUR_LoadMask", {stride(kW * 3), size(kW), size(kH)}, [](Hx &c, const V &v) { MUR_LoadMask(c.rows(int64_t(v.i(1)) * 3, v.i(0), v.i(2)), v.i(0), v.i(1), v.i(2)); }},
    {"MUR_CreateMaskFromDiff_RGBA32", {val(1)}, [](Hx &c, const V &v) { MUR_CreateMaskFromDiff_RGBA32(c.rgba32.data(), c.rgba32.data(), v.i(0)); }},
    {"MUR_CreateMaskFromRGBAImageColor", {val(1), val(1), val(1), val(1)}, [](Hx &c, const V &v) { MUR_CreateMaskFromRGBAImageColor(c.rgba32.data(), v.i(0), v.i(1), v.i(2), v.i(3)); }},
    {"MUR_CreateMaskFromRGB24ImageColor", {val(1), val(1), val(1), val(1)}, [](Hx &c, const V &v) { MUR_CreateMaskFromRGB24ImageColor(c.rgb24.data(), v.i(0), v.i(1), v.i(2), v.i(3)); }},
    {"MUR_CreateMaskFromFloodMask", {val(1)}, [](Hx &c, const V &v) { MUR_CreateMaskFromFloodMask(c.flood.data(), v.i(0)); }},
    {"MUR_CreateMaskFromRGBAImageColorRange", {val(1), val(1), val(1), val(1), val(1)}, [](Hx &c, const V &v) { MUR_CreateMaskFromRGBAImageColorRange(c.rgba32.data(), v.i(0), v.i(1), v.i(2), v.i(3), v.i(4)); }},
    {"MUR_CreateMaskFromRGBAImageAlphaRange", {val(1), val(1), val(1)}, [](Hx &c, const V &v) { MUR_CreateMaskFromRGBAImageAlphaRange(c.rgba32.data(), v.i(0), v.i(1), v.i(2)); }},
    {"MUR_CreateMaskFromRGBAImageLuminanceRange", {val(1), val(1), val(1), val(1), val(1)}, [](Hx &c, const V &v) { MUR_CreateMaskFromRGBAImageLuminanceRange(c.rgba32.data(), v.i(0), v.i(1), v.i(2), v.i(3), v.i(4)); }},
    {"MUR_CreateMaskFromRGBAImageHueRange", {val(1), val(1), val(1), val(1), val(1)}, [](Hx &c, const V &v) { MUR_CreateMaskFromRGBAImageHueRange(c.rgba32.data(), v.i(0), v.i(1), v.i(2), v.i(3), v.i(4)); }},
    {"MUR_CreateMaskFromRGBAImageHSLRange", {val(1), val(1), val(1), flt(1), flt(1), flt(1), val(1)}, [](Hx &c, const V &v) { MUR_CreateMaskFromRGBAImageHSLRange(c.rgba32.data(), v.i(0), v.i(1), v.i(2), v.d(3), v.d(4), v.d(5), v.i(6)); }},
    {"MUR_ApplyMaskToAlphaRect_RGBA32", {stride(kW * 4), x(4), y(4), x(12), y(10)}, [](Hx &c, const V &v) { MUR_ApplyMaskToAlphaRect_RGBA32(c.rectRows(4, v.i(0), v.i(1), v.i(2), v.i(3), v.i(4)), v.i(0), v.i(1), v.i(2), v.i(3), v.i(4)); }},
    {"MUR_ReplaceFromRGBAImageAlphaRange", {val(1), val(1), val(1), val(1), val(1), val(1)}, [](Hx &c, const V &v) { MUR_ReplaceFromRGBAImageAlphaRange(c.rgba32.data(), v.i(0), v.i(1), v.i(2), v.i(3), v.i(4), v.i(5)); }},
    {"MUR_RGBAlphaToRGB", {size(kW), size(kH)}, [](Hx &c, const V &v) { MUR_RGBAlphaToRGB(c.px(3, v.i(0), v.i(1)), v.i(0), v.i(1), c.px(4, v.i(0), v.i(1))); }},
    {"MUR_RGBToRGBAlpha", {size(kW), size(kH)}, [](Hx &c, const V &v) { MUR_RGBToRGBAlpha(c.px(4, v.i(0), v.i(1)), v.i(0), v.i(1), c.px(3, v.i(0), v.i(1))); }},
    {"MUR_RGBToRGBA", {size(kW), size(kH)}, [](Hx &c, const V &v) { MUR_RGBToRGBA(c.px(4, v.i(0), v.i(1)), v.i(0), v.i(1), c.px(3, v.i(0), v.i(1))); }},
    {"MUR_RGBAToRGB", {size(kW), size(kH)}, [](Hx &c, const V &v) { MUR_RGBAToRGB(c.px(3, v.i(0), v.i(1)), v.i(0), v.i(1), c.px(4, v.i(0), v.i(1))); }},
    {"MUR_IPLFloodFill", {val(1), val(1), val(1), x(4), y(4), val(1)}, [](Hx &, const V &v) { MUR_IPLFloodFill(v.i(0), v.i(1), v.i(2), v.i(3), v.i(4), v.i(5), "Paint Connected"); }},
    {"MUR_IPLMaskWand", {x(4), y(4), val(1), val(1)}, [](Hx &, const V &v) { MUR_IPLMaskWand(v.i(0), v.i(1), v.i(2), v.i(3), "Connected"); }},
    {"MUR_IPLMaskEllipse", {x(4), y(4), x(12), y(10), val(1)}, [](Hx &, const V &v) { MUR_IPLMaskEllipse(v.i(0), v.i(1), v.i(2), v.i(3), v.i(4)); }},
    {"MUR_IPLMaskRectangle", {x(4), y(4), x(12), y(10), val(1)}, [](Hx &, const V &v) { MUR_IPLMaskRectangle(v.i(0), v.i(1), v.i(2), v.i(3), v.i(4)); }},
    {"MUR_ColorRGBA32FromFloodMask", {val(1), val(1), val(1), val(1)}, [](Hx &c, const V &v) { MUR_ColorRGBA32FromFloodMask(c.rgba32.data(), c.flood.data(), v.i(0), v.i(1), v.i(2), v.i(3)); }},
    {"MUR_CreateAVI", {count(100, 1001)}, [](Hx &c, const V &v) { MUR_CreateAVI(c.f.avi.c_str(), v.i(0)); }},
    {"MUR_WriteAVI_RGB24", {size(kW), size(kH)}, [](Hx &c, const V &v) {
       // An AVI has to be started first, and the one from the MUR_CreateAVI row cannot serve
       // because the engine is new for each call. The rate is that row's usual 100, so only the
       // frame size is under test.
       MUR_CreateAVI(c.f.avi.c_str(), 100);
       // A packed frame of 3 bytes per pixel, sized from the same two numbers the export receives.
       // If it is too large the exception leaves from this statement, after the AVI was created;
       // the call counts as left out, and the next one starts with freshEngine again.
       MUR_WriteAVI_RGB24(c.px(3, v.i(0), v.i(1)), v.i(0), v.i(1)); }},
    {"MUR_ToClipboardRect", {x(4), y(4), x(12), y(10)}, [](Hx &, const V &v) { MUR_ToClipboardRect(v.i(0), v.i(1), v.i(2), v.i(3)); }},
    {"MUR_RGBA32ToClipboardRect", {x(4), y(4), size(kW), size(kH), val(1)}, [](Hx &c, const V &v) { MUR_RGBA32ToClipboardRect(c.px(4, v.i(2), v.i(3)), v.i(0), v.i(1), v.i(2), v.i(3), v.i(4)); }},
    {"MUR_FromClipboardToFile", {count(96, 601)}, [](Hx &c, const V &v) { MUR_FromClipboardToFile(c.f.outPng.c_str(), ".png", v.i(0)); }},
    {"MUR_FromClipboardInto", {x(4), y(4), val(1)}, [](Hx &, const V &v) { MUR_FromClipboardInto(v.i(0), v.i(1), v.i(2)); }},
    {"MUR_FromClipboardIntoEX", {x(4), y(4), flt(1), angle(30), val(1), val(1)}, [](Hx &, const V &v) { MUR_FromClipboardIntoEX(v.i(0), v.i(1), v.f(2), v.i(3), v.i(4), v.i(5)); }},
    {"MUR_FromClipboardIntoEX2", {x(4), y(4), size(8), angle(45), val(1), val(1), val(1)}, [](Hx &, const V &v) { MUR_FromClipboardIntoEX2(v.i(0), v.i(1), v.i(2), v.i(3), v.i(4), v.i(5), v.i(6)); }},
    {"MUR_FromClipboardIntoEX2_1602", {x(4), y(4), size(8), angle(45), val(1), val(1)}, [](Hx &, const V &v) { MUR_FromClipboardIntoEX2_1602(v.i(0), v.i(1), v.i(2), v.i(3), v.i(4), v.i(5)); }},
    {"MUR_LoadImageBrushFromRGBA32", {size(kW), size(kH)}, [](Hx &c, const V &v) { MUR_LoadImageBrushFromRGBA32(c.px(4, v.i(0), v.i(1)), v.i(0), v.i(1)); }},
    {"MUR_CopyFromImageBrushArray", {flt(1)}, [](Hx &, const V &v) { MUR_CopyFromImageBrushArray(v.f(0)); }},
    {"MUR_FromClipboardToImageBrush", {size(12)}, [](Hx &, const V &v) { MUR_FromClipboardToImageBrush(v.i(0)); }},
    {"MUR_FillImageBrush", {val(1), val(1), val(1)}, [](Hx &, const V &v) { MUR_FillImageBrush(v.i(0), v.i(1), v.i(2)); }},
    {"MUR_ColorImageBrush", {val(1), val(1), val(1)}, [](Hx &, const V &v) { MUR_ColorImageBrush(v.i(0), v.i(1), v.i(2)); }},
    {"MUR_RotateImageBrush", {angle(30)}, [](Hx &, const V &v) { MUR_RotateImageBrush(v.i(0)); }},
    {"MUR_CopyFromImageBrush", {count(40, 101)}, [](Hx &, const V &v) { MUR_CopyFromImageBrush(v.i(0)); }},
    {"MUR_CopyFromImageBrushRotate", {count(40, 101)}, [](Hx &, const V &v) { MUR_CopyFromImageBrushRotate(v.i(0)); }},
    // Splines and point warp
    {"MUR_CalcSpline3", {x(1), y(2), x(30), y(20), x(60), y(5), val(0)}, [](Hx &, const V &v) { MUR_CalcSpline3(v.i(0), v.i(1), v.i(2), v.i(3), v.i(4), v.i(5), v.i(6)); }},
    {"MUR_GetSplinePointX", {count(40, 100)}, [](Hx &, const V &v) { MUR_CalcSpline3(1, 2, 30, 20, 60, 5, 0); MUR_GetSplinePointX(v.i(0)); }},
    {"MUR_GetSplinePointY", {count(40, 100)}, [](Hx &, const V &v) { MUR_CalcSpline3(1, 2, 30, 20, 60, 5, 0); MUR_GetSplinePointY(v.i(0)); }},
    {"MUR_WarpPointToPoint", {x(10), y(10), x(16), y(12)}, [](Hx &, const V &v) { MUR_WarpPointToPoint(v.i(0), v.i(1), v.i(2), v.i(3)); }},
    // Lua filter scripts
    {"MUR_LuaFilterRun", {val(500), val(500), val(500), val(500), val(500), val(500), val(0), val(1), val(1), val(0), val(0), val(0), val(0), val(0)},
     [](Hx &c, const V &v) {
       // All fourteen numbers are declared with val, so the sweep makes no call from this row. It
       // is here for the table test, which wants every export that takes numbers, and for other
       // users of the table that fill in numbers of their own.
       MUR_LuaFilterRun(c.f.lua.c_str(), v.i(0), v.i(1), v.i(2), v.i(3), v.i(4), v.i(5), v.i(6), v.i(7), v.i(8), v.i(9), v.i(10), v.i(11), v.i(12), v.i(13));
     }},
    {"MUR_SetLuaFilterLimits", {count(1, 1001), count(1, 601), count(16, 1025)},
     [](Hx &c, const V &v) {
       // One of the three limits is hostile at a time, while the other two keep the usual values
       // 1, 1 or 16 of their positions.
       MUR_SetLuaFilterLimits(v.i(0), v.i(1), v.i(2));
       // Runs a script while the limits under test are set, so that the row covers their use as
       // well as the setter. The script's own fourteen numbers are all 0, which leaves the limits
       // as the only thing that varies.
       MUR_LuaFilterRun(c.f.lua.c_str(), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
       // Calls the setter again so that the row does not end on the values it tried, since runOne
       // goes on to check the document. It has to stay behind the run, which would otherwise take
       // place under the zeros instead of the limits being tested.
       MUR_SetLuaFilterLimits(0, 0, 0);
     }},
    {"MUR_SetLuaFilterTrusted", {val(0)}, [](Hx &, const V &v) { MUR_SetLuaFilterTrusted(v.i(0), nullptr); MUR_SetLuaFilterTrusted(0, nullptr); }},
    // Host window and system queries
    {"MUR_SetWindowAppearance", {val(1), val(2), val(3), val(4), val(5)}, [](Hx &, const V &v) { MUR_SetWindowAppearance(v.i(0), v.i(1), v.i(2), v.i(3), v.i(4)); MUR_GetWindowCaptionSize(); }},
    {"MUR_NotifySystemEvent", {val(0x7E), val(0)}, [](Hx &, const V &v) { MUR_NotifySystemEvent(v.i(0), v.i(1)); MUR_IsDisplayChanged(); }},
};

}  // namespace mur::hardening
