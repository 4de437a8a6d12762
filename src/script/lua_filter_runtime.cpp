/*
 * Runs a Lua filter script over the current layer, from reading its file to committing the result.
 * runLuaFilter copies the source work buffer to the destination and builds a FilterContext over
 * both; runScript then reads the text and hands it to the trusted runtime when that is active,
 * otherwise to the sandbox. During the run the script's functions call back through kHost to
 * flush, merge, report progress or write the paint script. The context's stopped flag decides at
 * the end whether the destination is committed.
 */
#include "script/lua_filter_runtime.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/engine_state.h"
#include "core/progress.h"
#include "imaging/work_commit.h"
#include "imaging/mask_texture_weight.h"
#include "imaging/work_buffers.h"
#include "mask/mask_plane.h"
#include "platform/host_dialogs.h"
#include "script/lua_filter_bindings.h"
#include "script/lua_filter_trusted.h"
#include "script/paint_script_writer.h"
#include "script/sandbox.h"

namespace mur::script {
namespace {

FilterLimits g_limits;

// Widened before multiplying: 30000 x 30000 x 4 is 3.6 billion, beyond int32_t.
size_t documentBytes(const FilterContext &ctx) { return size_t(ctx.width) * size_t(ctx.height) * 4; }

// flush and merge work on the part of the current layer the document-sized
// buffers cover, whatever the layer's own size.
void flushToLayer(FilterContext &ctx) {
  commitRGBA32ToCurrentLayer(ctx.dest);
  // Brings source level with dest, so later reads see the flushed pixels even without the
  // single-buffer switch.
  std::memcpy(ctx.source, ctx.dest, documentBytes(ctx));
}

bool mergeIntoLayer(FilterContext &ctx, int32_t mode, int32_t opacity) {
  adjustRGBA32ByMaskAndTexture(ctx.dest, ctx.width, ctx.height);
  // On failure source stays as it was and the script's merge call raises an error. On success
  // source is reread from the layer, so later reads see the blended result.
  if (!mergeRGBA32IntoCurrentLayer(ctx.dest, mode, uint32_t(opacity))) return false;
  refillRGBA32FromCurrentLayer(ctx.source);
  return true;
}

bool reportToHost(double fraction) { return progress::stopRequested(fraction); }

// Filled by position: the order must follow the members of FilterHost.
const FilterHost kHost = {
    flushToLayer,    mergeIntoLayer,    platform::showMessageBox, platform::takeEscape, platform::outputDebugString,
    openPaintScript, paintScriptIsOpen, writePaintToken,          closePaintScript,    reportToHost,
};

// The script file whole, at most kMaxScriptBytes; false with the error
// text in the interpreter's own words.
bool readScript(const char *path, Buffer<char> &text, size_t &size, char (&error)[kErrorTextSize]) {
  std::FILE *f = std::fopen(path, "rb");
  if (!f) {
    std::snprintf(error, sizeof error, "cannot open %s: %s", path, std::strerror(errno));
    return false;
  }
  size = 0;
  long length = -1;
  if (std::fseek(f, 0, SEEK_END) == 0) length = std::ftell(f);
  // ftell gives -1 on failure, so the sign is checked before the casts to size_t below. The second
  // seek returns to the start for reading.
  bool ok = length >= 0 && std::fseek(f, 0, SEEK_SET) == 0;
  if (!ok) {
    std::snprintf(error, sizeof error, "cannot read %s", path);
  } else if (size_t(length) > kMaxScriptBytes) {
    ok = false;
    std::snprintf(error, sizeof error, "cannot read %s: the file is too large", path);
  } else if (!text.tryAllocate(size_t(length))) {
    ok = false;
    std::snprintf(error, sizeof error, "not enough memory");
  } else {
    // size is what was really read, which may be less than length; only a stream error counts as
    // failure.
    size = std::fread(text.data(), 1, size_t(length), f);
    if (std::ferror(f)) {
      ok = false;
      std::snprintf(error, sizeof error, "cannot read %s", path);
    }
  }
  std::fclose(f);
  return ok;
}

// As the interpreter's own file loader: a first line starting with '#' is
// skipped (its line still counts), and only then is the text checked for
// bytecode.
struct ScriptText {
  const char *text;
  size_t size;
  int firstLine;
};

ScriptText skipHashLine(const char *text, size_t size) {
  if (size == 0 || text[0] != '#') return {text, size, 1};
  const void *lf = std::memchr(text, '\n', size);
  if (!lf) return {text + size, 0, 2};
  const size_t skipped = size_t(static_cast<const char *>(lf) - text) + 1;
  return {text + skipped, size - skipped, 2};
}

struct Install {
  FilterContext *ctx;
  const FilterArguments *args;
};

void installBody(lua_State *L, void *context) {
  const Install &in = *static_cast<const Install *>(context);
  installFilterEnvironment(L, in.ctx, *in.args);
}

bool runSandboxed(FilterContext &ctx, const FilterArguments &args, const ScriptText &script, const char *chunkName,
                  char (&error)[kErrorTextSize]) {
  Limits limits;
  // A limit of zero or less means the default, and the default instruction budget grows with the
  // document's pixel count.
  limits.instructions =
      g_limits.instructions > 0 ? g_limits.instructions
                                : kBaseInstructions + kInstructionsPerPixel * int64_t(engine().doc.pixelCount());
  limits.seconds = g_limits.seconds > 0 ? g_limits.seconds : kDefaultSeconds;
  limits.memoryBytes = g_limits.memoryBytes > 0 ? g_limits.memoryBytes : kDefaultMemory;
  limits.clockAndDate = true;
  Sandbox box;
  Install install{&ctx, &args};
  // The chain ends at the first step that fails, and box.error() then tells why. Installation goes
  // through protect because it can raise Lua errors.
  const bool ok = box.open(limits) && box.protect(installBody, &install) &&
                  box.load(script.text, script.size, chunkName, script.firstLine) && box.runChunk();
  if (!ok) std::snprintf(error, sizeof error, "%s", box.error());
  return ok;
}

bool runScript(FilterContext &ctx, const FilterArguments &args, const char *path, char (&error)[kErrorTextSize]) {
  Buffer<char> file;
  size_t size = 0;
  if (!readScript(path, file, size, error)) return false;
  const ScriptText script = skipHashLine(file.data(), size);
  char chunkName[kErrorTextSize];
  std::snprintf(chunkName, sizeof chunkName, "@%s", path);
  if (!trustedRuntimeActive()) return runSandboxed(ctx, args, script, chunkName, error);
  // Lua's precompiled chunks begin with ESC. The test follows skipHashLine, so a chunk behind a
  // '#' line is caught too.
  if (script.size > 0 && script.text[0] == '\033') {
    std::snprintf(error, sizeof error, "precompiled chunks are refused");
    return false;
  }
  const TrustedRun run{&ctx, &args, script.text, script.size, chunkName, script.firstLine, error, sizeof error};
  return runTrusted(run);
}

// Everything here is borrowed except the colours, which are copied: the current one to index 0,
// the banks to 1 to 4.
FilterContext contextForRun(uint8_t *source, uint8_t *dest) {
  FilterContext ctx;
  const auto &e = engine();
  ctx.source = source;
  ctx.dest = dest;
  ctx.width = e.doc.width;
  ctx.height = e.doc.height;
  ctx.mask = maskPlane();
  std::memcpy(ctx.colours[0], e.brush.settings.colour, sizeof ctx.colours[0]);
  for (int k = 0; k < 4; ++k) std::memcpy(ctx.colours[k + 1], e.brush.settings.banks[k], sizeof ctx.colours[0]);
  ctx.host = &kHost;
  return ctx;
}

}  // namespace

void setFilterLimits(const FilterLimits &limits) noexcept { g_limits = limits; }
const FilterLimits &filterLimits() noexcept { return g_limits; }

void runLuaFilter(const char *path, const FilterArguments &args) {
  uint8_t *source = workBuffer(WorkBuffer::Source32), *dest = workBuffer(WorkBuffer::Dest32);
  // Leaves before anything is copied or written if a buffer is missing or the host already asks to
  // stop.
  if (!source || !dest || progress::stopRequested(0)) return;
  FilterContext ctx = contextForRun(source, dest);
  // Pixels the script never sets thus keep their values when dest is committed.
  std::memcpy(dest, source, documentBytes(ctx));
  char error[kErrorTextSize] = {};
  if (path && runScript(ctx, args, path, error)) {
    // A run the host stopped writes nothing at its end either.
    if (!ctx.stopped) commitRGBA32ToCurrentLayer(dest);
  } else {
    platform::showMessageBox(path ? error : "cannot open the script: no path", kScriptErrorCaption);
  }
  // Completion is reported after a failed run too, but not after a stopped one.
  if (!ctx.stopped) progress::stopRequested(1);
  if (ctx.singleBuffer) std::memcpy(source, dest, documentBytes(ctx));
  // Closes a paint script the filter left open.
  closePaintScript();
}

}  // namespace mur::script
