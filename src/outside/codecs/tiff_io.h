// libtiff over bytes in memory (reading) and over an open FILE (writing),
// with libtiff's messages kept quiet and its allocations capped.
#pragma once

#include <tiffio.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

namespace mur::codec {

struct TiffCloser {
  void operator()(TIFF *t) const { TIFFClose(t); }
};
using TiffHandle = std::unique_ptr<TIFF, TiffCloser>;

struct TiffMemorySource {
  const uint8_t *data = nullptr;
  uint64_t size = 0, pos = 0;
};

struct TiffFileSink {
  std::FILE *file = nullptr;
  int64_t base = 0;  // where the TIFF starts in the file
  bool failed = false;
};

// The first directory of the TIFF in source; null when libtiff refuses it.
// source must outlive the handle.
TiffHandle openTiffReader(TiffMemorySource &source);

// A new TIFF (BigTIFF when big) written at the file's current position;
// sink must outlive the handle. Closing the handle does not close the file.
TiffHandle openTiffWriter(TiffFileSink &sink, bool big);

}  // namespace mur::codec
