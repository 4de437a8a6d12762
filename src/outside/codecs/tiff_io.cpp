/*
 * Connects libtiff to a byte array for reading and to an open FILE for writing. Both openers pass
 * their callbacks to openWith, and the source or sink travels through libtiff as the opaque handle
 * each callback casts back. Callbacks report trouble by return value; the sink also remembers
 * failures in failed.
 */
#include "outside/codecs/tiff_io.h"

#include <sys/types.h>

#include <cstdio>
#include <cstring>

namespace mur::codec {
namespace {

// No single allocation inside libtiff above this: strip offset tables and
// codec buffers of a hostile header fail instead of taking the heap.
constexpr tmsize_t kMaxLibtiffAllocation = tmsize_t(256) << 20;

// Returning non-zero tells libtiff the message is dealt with, so its global handlers stay silent
// too.
int quiet(TIFF *, void *, const char *, const char *, va_list) { return 1; }

TIFFOpenOptions *options() {
  TIFFOpenOptions *o = TIFFOpenOptionsAlloc();
  if (!o) return nullptr;
  TIFFOpenOptionsSetMaxSingleMemAlloc(o, kMaxLibtiffAllocation);
  TIFFOpenOptionsSetErrorHandlerExtR(o, quiet, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(o, quiet, nullptr);
  return o;
}

TiffHandle openWith(const char *mode, thandle_t handle, TIFFReadWriteProc read, TIFFReadWriteProc write,
                    TIFFSeekProc seek, TIFFSizeProc size) {
  TIFFOpenOptions *o = options();
  if (!o) return nullptr;
  // TIFFClose calls this, but the bytes or FILE belong to the caller.
  auto close = [](thandle_t) { return 0; };
  // Zero means no memory mapping, so libtiff uses the read callback.
  auto map = [](thandle_t, void **, toff_t *) { return 0; };
  auto unmap = [](thandle_t, void *, toff_t) {};
  TIFF *t = TIFFClientOpenExt("murlib", mode, handle, read, write, seek, close, size, map, unmap, o);
  TIFFOpenOptionsFree(o);
  return TiffHandle(t);
}

// Reading from memory.

tmsize_t memRead(thandle_t h, void *buf, tmsize_t n) {
  auto *s = static_cast<TiffMemorySource *>(h);
  // A seek may leave pos beyond the end; testing that first keeps the subtraction from wrapping.
  if (n <= 0 || s->pos >= s->size) return 0;
  const uint64_t take = uint64_t(n) < s->size - s->pos ? uint64_t(n) : s->size - s->pos;
  std::memcpy(buf, s->data + s->pos, size_t(take));
  s->pos += take;
  return tmsize_t(take);
}

tmsize_t memWrite(thandle_t, void *, tmsize_t) { return -1; }

toff_t memSeek(thandle_t h, toff_t off, int whence) {
  auto *s = static_cast<TiffMemorySource *>(h);
  uint64_t from = 0;
  if (whence == SEEK_CUR) from = s->pos;
  else if (whence == SEEK_END) from = s->size;
  else if (whence != SEEK_SET) return toff_t(-1);
  // libtiff passes negative relative offsets as wrapped unsigned values.
  const uint64_t to = from + uint64_t(off);
  // From position 100, an offset of -20 wraps round to 80, while -120 would land before the start
  // and is refused.
  if (whence != SEEK_SET && int64_t(off) < 0 && uint64_t(-int64_t(off)) > from) return toff_t(-1);
  s->pos = to;
  return toff_t(to);
}

toff_t memSize(thandle_t h) { return toff_t(static_cast<TiffMemorySource *>(h)->size); }

// Writing to a FILE.

tmsize_t fileRead(thandle_t h, void *buf, tmsize_t n) {
  auto *s = static_cast<TiffFileSink *>(h);
  return n <= 0 ? 0 : tmsize_t(std::fread(buf, 1, size_t(n), s->file));
}

tmsize_t fileWrite(thandle_t h, void *buf, tmsize_t n) {
  auto *s = static_cast<TiffFileSink *>(h);
  if (n <= 0) return 0;
  const size_t done = std::fwrite(buf, 1, size_t(n), s->file);
  // Stays set, so a short write is still known after later calls succeed.
  if (done != size_t(n)) s->failed = true;
  return tmsize_t(done);
}

toff_t fileSeek(thandle_t h, toff_t off, int whence) {
  auto *s = static_cast<TiffFileSink *>(h);
  // Only absolute offsets need the base: with base 100, a seek to 8 goes to 108 and reports 8.
  const off_t target = whence == SEEK_SET ? off_t(s->base + int64_t(off)) : off_t(int64_t(off));
  if (fseeko(s->file, target, whence) != 0) {
    s->failed = true;
    return toff_t(-1);
  }
  const off_t at = ftello(s->file);
  return at < s->base ? toff_t(-1) : toff_t(at - s->base);
}

toff_t fileSize(thandle_t h) {
  auto *s = static_cast<TiffFileSink *>(h);
  const off_t here = ftello(s->file);
  if (here < 0 || fseeko(s->file, 0, SEEK_END) != 0) return 0;
  const off_t end = ftello(s->file);
  // If the position cannot be restored, the next write would land in the wrong place, so the sink
  // is marked failed.
  if (fseeko(s->file, here, SEEK_SET) != 0) s->failed = true;
  return end < s->base ? 0 : toff_t(end - s->base);
}

}  // namespace

TiffHandle openTiffReader(TiffMemorySource &source) {
  source.pos = 0;
  return openWith("r", &source, memRead, memWrite, memSeek, memSize);
}

TiffHandle openTiffWriter(TiffFileSink &sink, bool big) {
  const off_t at = ftello(sink.file);
  // A stream that cannot report its position, such as a pipe, is refused.
  if (at < 0) return nullptr;
  sink.base = at;
  return openWith(big ? "w8" : "w", &sink, fileRead, fileWrite, fileSeek, fileSize);
}

}  // namespace mur::codec
