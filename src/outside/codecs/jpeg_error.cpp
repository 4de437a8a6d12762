/*
 * Turns libjpeg's fatal errors, and on request its warnings of lost image data, into a longjmp to
 * the caller's setjmp, and silences its messages.
 */
#include "outside/codecs/jpeg_error.h"

#include <jerror.h>

namespace mur::codec {
namespace {

[[noreturn]] void fail(j_common_ptr cinfo) {
  // err is the first member of JpegError, so the manager's address is the record's.
  std::longjmp(reinterpret_cast<JpegError *>(cinfo->err)->jump, 1);
}

void quiet(j_common_ptr, int) {}

bool meansLostData(int code) {
  switch (code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
      return true;
    default:
      return false;
  }
}

void failOnLostData(j_common_ptr cinfo, int level) {
  // Warnings have level -1; trace messages are 0 or more and pass.
  if (level < 0 && meansLostData(cinfo->err->msg_code)) fail(cinfo);
}

void noOutput(j_common_ptr) {}

}  // namespace

jpeg_error_mgr *jpegErrorHandlers(JpegError &error, bool corruptionIsFatal) {
  // This fills in the whole manager, so the replacements below must come after it.
  jpeg_error_mgr *mgr = jpeg_std_error(&error.mgr);
  mgr->error_exit = fail;
  mgr->emit_message = corruptionIsFatal ? failOnLostData : quiet;
  mgr->output_message = noOutput;
  return mgr;
}

}  // namespace mur::codec
