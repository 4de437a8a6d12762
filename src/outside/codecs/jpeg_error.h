// libjpeg's error handling as the JPEG reader and writers use it: fatal
// errors longjmp to the setjmp of the calling function (which must hold no
// object with a destructor), and nothing is printed.
#pragma once

#include <csetjmp>
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

namespace mur::codec {

struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};
static_assert(offsetof(JpegError, mgr) == 0, "the handlers find the record from its manager");

// Installs the handlers on `error` and returns its manager for cinfo.err.
// With `corruptionIsFatal`, warnings that mean lost image data (truncation,
// bad entropy codes) fail like errors; the others are ignored.
jpeg_error_mgr *jpegErrorHandlers(JpegError &error, bool corruptionIsFatal);

}  // namespace mur::codec
