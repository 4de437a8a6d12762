/*
 * Keeps a single binary stream in g_file and appends tokens to it byte by byte. Opening, writing
 * and closing turn on whether that pointer is null, so after a failed open the writes do nothing.
 */
#include "script/paint_script_writer.h"

#include <cstdio>

#include "io/system_queries.h"

namespace mur::script {
namespace {

constexpr char kScriptFile[] = "scripts/luapaint.srp";
std::FILE *g_file = nullptr;

}  // namespace

// Returns the length the full path needs, even when size cuts the text short; an snprintf failure
// gives 0.
size_t paintScriptPath(char *out, size_t size) noexcept {
  const int n = std::snprintf(out, size, "%s%s", startDirectory(), kScriptFile);
  return n < 0 ? 0 : size_t(n);
}

void openPaintScript() noexcept {
  closePaintScript();
  char path[kStartDirSize + sizeof kScriptFile];
  paintScriptPath(path, sizeof path);
  g_file = std::fopen(path, "wb");  // the line ends are written as CR LF below
}

bool paintScriptIsOpen() noexcept { return g_file != nullptr; }

void writePaintToken(const char *text, size_t length) noexcept {
  if (!g_file) return;
  for (size_t k = 0; k < length; ++k) {
    const char c = text[k];
    std::fputc(c == '\r' || c == '\n' ? ' ' : c, g_file);
  }
  std::fputs("\r\n", g_file);
}

void closePaintScript() noexcept {
  if (g_file) std::fclose(g_file);
  g_file = nullptr;
}

}  // namespace mur::script
