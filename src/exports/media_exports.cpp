// Scanning, AVI video, PDF documents and filter plug-ins.
#include "exports/guard.h"
#include "io/pdf.h"
#include "io/plugins.h"
#include "io/scanner.h"
#include "io/video.h"

using namespace mur;

namespace {

// For the calls that report no failure text: a failure gives onFailure.
template <class R, class F>
R quietly(R onFailure, F &&body) noexcept {
  // The call happens inside the try, so a C++ exception thrown by the body ends here instead of
  // reaching the host. Because the function is noexcept, an exception that got past this block
  // would end the process through std::terminate.
  try {
    return body();
  } catch (...) {
    return onFailure;
  }
}

}  // namespace

// ---- Scanning ----

MUR_EXPORT int32_t MUR_IsTwain(void) { return quietly(0, [] { return scannerAvailable(); }); }

// Zero doubles as the failure value, so the host cannot tell a thrown error from a plain 0 result.
MUR_EXPORT int32_t MUR_TwainSelectSource(void) { return quietly(0, [] { return selectScanSource(); }); }

MUR_EXPORT int32_t MUR_TwainAcquire(void) {
  // Acquisition goes through guardResult with its own label, unlike the other scanning calls,
  // which use quietly and give no text.
  return guardResult("TwainAcquire Excpt", 0, [] { return acquireToStaging(); });
}

MUR_EXPORT void MUR_TwainSetSourceName(const char *device) {
  // The comma expression runs the setter first and then yields the int 0, because quietly must
  // return a value of the same type as onFailure.
  quietly(0, [&] { return setScanSourceName(device), 0; });
}

MUR_EXPORT void MUR_TwainSetOption(const char *name, const char *value) {
  quietly(0, [&] { return setScanOption(name, value), 0; });
}

// ---- AVI video ----

MUR_EXPORT int32_t MUR_CreateAVI(const char *path, int32_t periodMs) {
  return quietly(0, [&] { return createVideo(path, periodMs); });
}

MUR_EXPORT int32_t MUR_WriteAVI(const char *bmpPath) {
  return quietly(0, [&] { return writeVideoFrameFromBMP(bmpPath); });
}

MUR_EXPORT int32_t MUR_WriteAVI_RGB24(const void *rgb24, int32_t width, int32_t height) {
  return quietly(0, [&] { return writeVideoFrameRGB24(static_cast<const uint8_t *>(rgb24), width, height); });
}

MUR_EXPORT int32_t MUR_CloseAVI(void) {
  // The outcome of closing is dropped and the export answers 0 either way, so the result says
  // nothing about success.
  quietly(0, [] { return closeVideo(), 0; });
  return 0;
}

MUR_EXPORT void MUR_SetAVICodec(const char *name) {
  quietly(0, [&] { return setVideoCodec(name), 0; });
}

// ---- PDF documents ----

MUR_EXPORT int32_t MUR_I2PDF_Reset(void) { return quietly(0, [] { return pdf::reset(); }); }

MUR_EXPORT int32_t MUR_I2PDF_AddImage(const char *path) {
  return quietly(0, [&] { return pdf::addImage(path); });
}

namespace {

// The document's fixed settings, then the document, then a fresh start.
// A document that could not be written gives 0 whatever the reset says.
int32_t makeDocument(const char *path) {
  // These settings are applied again for each document and must come before makePDF, which is
  // where the document is produced.
  pdf::silentRunning();
  pdf::setDPI(96);
  pdf::deleteImagesOnConvert();
  pdf::setBorder(20, 20, 20, 20);
  pdf::setBorderColour(196, 196, 196);
  char message[1024];
  const int32_t made = pdf::makePDF(path, 0, message, sizeof message);
  // The reset follows even when makePDF gave 0, which is why that result is kept in a local first.
  const int32_t reset = pdf::reset();
  // Success needs both steps: made 1 with reset 1 gives 1, while made 1 with reset 0, or made 0
  // with reset 1, gives 0.
  return made ? reset : 0;
}

}  // namespace

MUR_EXPORT int32_t MUR_I2PDF_MakePDF(const char *path) { return quietly(0, [&] { return makeDocument(path); }); }

MUR_EXPORT int32_t MUR_I2PDF_MakePDFSlideshow(const char *path) {
  return quietly(0, [&] {
    // The slideshow setting has to precede makeDocument, which writes the document and then
    // resets; set afterwards, it would miss this document.
    pdf::slideShow(9, 1, 4);
    return makeDocument(path);
  });
}

// ---- Filter plug-ins ----

MUR_EXPORT int32_t MUR_AddPluginFolder(const char *folder) {
  return quietly(0, [&] { return plugins::addFolder(folder); });
}

MUR_EXPORT void MUR_ClearPluginFolders(void) {
  quietly(0, [] { return plugins::clearFolders(), 0; });
}

MUR_EXPORT int32_t MUR_PhotoshopPluginScan(const char *folder) {
  return quietly(0, [&] { return plugins::scan(folder); });
}

MUR_EXPORT const char *MUR_PhotoshopPluginNextName(void) {
  // The cast turns the literal from a char array into a const char pointer, the type guardResult
  // is to return.
  return guardResult("MUR_PhotoshopPluginNextName Excpt", static_cast<const char *>(""),
                     [] { return plugins::nextName(); });
}
