/*
 * Turns a device name and a list of settings into one packed DIB, and tells which scanners SANE
 * knows. Each public function holds its own SaneSession, and whatever SANE hands out (the device
 * list, the handle) is used only while that session lives. A scan opens the device, applies the
 * settings, then starts, checks and reads frame after frame until SANE marks one as the last. The
 * collected frames go to packScanDIB, which decides whether they fit together. A failure returns
 * at once and leaves cancelling, closing and exiting to the destructors.
 */
#include "platform/sane_scanner.h"

#include <sane/sane.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <cstdlib>
#include <cstring>

#include "platform/scan_frames.h"

namespace mur::platform {
namespace {

class SaneSession {
 public:
  SaneSession() {
    SANE_Int version = 0;
    ok_ = sane_init(&version, nullptr) == SANE_STATUS_GOOD;
  }
  ~SaneSession() {
    if (ok_) sane_exit();
  }
  SaneSession(const SaneSession &) = delete;
  SaneSession &operator=(const SaneSession &) = delete;
  bool ok() const { return ok_; }

 private:
  bool ok_ = false;
};

class OpenDevice {
 public:
  explicit OpenDevice(const std::string &name) {
    if (sane_open(name.c_str(), &handle_) != SANE_STATUS_GOOD) handle_ = nullptr;
  }
  ~OpenDevice() {
    if (handle_) {
      sane_cancel(handle_);  // ends the scan whatever state it is in
      sane_close(handle_);
    }
  }
  OpenDevice(const OpenDevice &) = delete;
  OpenDevice &operator=(const OpenDevice &) = delete;
  SANE_Handle get() const { return handle_; }

 private:
  SANE_Handle handle_ = nullptr;
};

// The list belongs to SANE, ends with a null entry and is valid only until the next
// sane_get_devices or sane_exit, so callers must keep their session open while reading it.
// SANE_FALSE asks for remote devices as well as local ones.
const SANE_Device *const *deviceList() {
  const SANE_Device **list = nullptr;
  if (sane_get_devices(&list, SANE_FALSE) != SANE_STATUS_GOOD) return nullptr;
  return list;
}

// The whole text must parse: "12mm" fails because *end is not the terminator. errno is cleared
// first, since a stale value would look like a range error. On failure out is left alone.
bool parseWord(const SANE_Option_Descriptor &d, const std::string &text, SANE_Word &out) {
  const char *s = text.c_str();
  char *end = nullptr;
  errno = 0;
  if (d.type == SANE_TYPE_BOOL) {
    if (text == "1" || text == "true") return out = SANE_TRUE, true;
    if (text == "0" || text == "false") return out = SANE_FALSE, true;
    return false;
  }
  if (d.type == SANE_TYPE_INT) {
    const long v = std::strtol(s, &end, 10);
    if (errno || end == s || *end || v < INT32_MIN || v > INT32_MAX) return false;
    return out = SANE_Word(v), true;
  }
  const double v = std::strtod(s, &end);  // SANE_TYPE_FIXED: 16.16
  // Written as a negated range so that NaN, which strtod accepts, is refused too. The text 1.5
  // becomes 1.5 * 65536 = 98304.
  if (errno || end == s || *end || !(v > -32767.0 && v < 32767.0)) return false;
  return out = SANE_FIX(v), true;
}

// Option 0 holds the number of options, itself included, so the search covers 1 to count - 1.
// Count and descriptors are fetched again for each setting, because setting one option can change
// others.
bool applySetting(SANE_Handle h, const ScanSetting &setting) {
  SANE_Int count = 0;
  if (sane_control_option(h, 0, SANE_ACTION_GET_VALUE, &count, nullptr) != SANE_STATUS_GOOD) return false;
  for (SANE_Int i = 1; i < count; ++i) {
    const SANE_Option_Descriptor *d = sane_get_option_descriptor(h, i);
    if (!d || !d->name || setting.name != d->name) continue;
    if (!SANE_OPTION_IS_ACTIVE(d->cap) || !SANE_OPTION_IS_SETTABLE(d->cap)) return false;
    if (d->type == SANE_TYPE_STRING) {
      // The option's size includes the terminator: a size of 8 takes at most 7 characters, and the
      // zero-filled buffer supplies the end.
      if (d->size <= 0 || setting.value.size() >= size_t(d->size)) return false;
      std::vector<char> value(size_t(d->size), '\0');
      std::memcpy(value.data(), setting.value.data(), setting.value.size());
      return sane_control_option(h, i, SANE_ACTION_SET_VALUE, value.data(), nullptr) == SANE_STATUS_GOOD;
    }
    SANE_Word word = 0;
    // Only single-word options are taken; one holding an array of words has a larger size and is
    // refused.
    if ((d->type != SANE_TYPE_BOOL && d->type != SANE_TYPE_INT && d->type != SANE_TYPE_FIXED) ||
        d->size != SANE_Int(sizeof(SANE_Word)) || !parseWord(*d, setting.value, word))
      return false;
    return sane_control_option(h, i, SANE_ACTION_SET_VALUE, &word, nullptr) == SANE_STATUS_GOOD;
  }
  return false;
}

bool channelOf(SANE_Frame format, ScanChannel &out) {
  switch (format) {
    case SANE_FRAME_GRAY: out = ScanChannel::Grey; return true;
    case SANE_FRAME_RGB: out = ScanChannel::RGB; return true;
    case SANE_FRAME_RED: out = ScanChannel::Red; return true;
    case SANE_FRAME_GREEN: out = ScanChannel::Green; return true;
    case SANE_FRAME_BLUE: out = ScanChannel::Blue; return true;
    default: return false;
  }
}

// The frame's layout from the parameters SANE gives once the frame has
// started (those before are estimates), checked before anything is sized by it.
bool frameLayout(const SANE_Parameters &p, ScanFrame &f) {
  if (!channelOf(p.format, f.channel)) return false;
  f.depth = p.depth;
  f.pixelsPerLine = p.pixels_per_line;
  f.bytesPerLine = p.bytes_per_line;
  f.lines = p.lines;
  // For 1000 grey pixels at 8 bits need is 1000, so lines of 1000 to 2064 bytes pass the test
  // below.
  const int64_t need = minimumLineBytes(f.channel, f.depth, f.pixelsPerLine);
  // Padding past the samples is allowed, but no more than a line's worth again.
  if (need == 0 || f.bytesPerLine < need || f.bytesPerLine > 2 * need + 64) return false;
  // SANE gives -1 when the length is not known beforehand; readFrame then counts the lines and
  // stores the real number.
  return f.lines == -1 || (f.lines >= 1 && f.lines <= maximumLines(f.pixelsPerLine));
}

// Some backends answer a read with no data while theirs is on its way
// (even when asked to block): wait a little and ask again, up to a minute
// without data.
class Stall {
 public:
  bool wait() {
    const auto now = std::chrono::steady_clock::now();
    // The clock starts at the first empty answer and reset() stops it when data comes, so the
    // limit covers one silence and not the whole frame.
    if (!waiting_) since_ = now, waiting_ = true;
    if (now - since_ > std::chrono::seconds(60)) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
  }
  void reset() { waiting_ = false; }

 private:
  std::chrono::steady_clock::time_point since_;
  bool waiting_ = false;
};

// Grows the frame's buffer to hold `lines` lines, keeping what it holds.
bool growTo(ScanFrame &f, int64_t lines, size_t used) {
  Buffer<uint8_t> bigger;
  if (!bigger.tryAllocate(size_t(lines) * size_t(f.bytesPerLine))) return false;
  if (used) std::memcpy(bigger.data(), f.data.data(), used);
  f.data = std::move(bigger);
  return true;
}

// Reads the frame's lines to its end. A frame of unknown length (a hand
// scanner) grows by doubling up to the largest picture we take.
bool readFrame(SANE_Handle h, ScanFrame &f) {
  const bool unknown = f.lines == -1;
  const int64_t cap = maximumLines(f.pixelsPerLine);
  if (!growTo(f, unknown ? (cap < 64 ? cap : 64) : f.lines, 0)) return false;
  size_t used = 0;
  Stall stall;
  for (;;) {
    if (used == f.data.size()) {
      // The buffer's size is a whole number of lines, so this division is exact when it is full.
      const int64_t held = int64_t(used) / f.bytesPerLine;
      if (!unknown || held >= cap) {
        // Full: the device may only end the frame now.
        uint8_t extra[64];
        SANE_Int n = 0;
        const SANE_Status s = sane_read(h, extra, sizeof extra, &n);
        if (s == SANE_STATUS_EOF) break;
        if (s != SANE_STATUS_GOOD || n > 0 || !stall.wait()) return false;
        continue;
      }
      // With a cap of 52634 lines (2550 pixels wide) the buffer grows 64, 128 and so on to 32768,
      // then straight to 52634.
      if (!growTo(f, held * 2 < cap ? held * 2 : cap, used)) return false;
    }
    const size_t room = f.data.size() - used;
    SANE_Int n = 0;
    // Asking for at most 1 MiB at a time keeps the length well within SANE_Int, however large the
    // frame.
    const SANE_Status s = sane_read(h, f.data.data() + used, SANE_Int(room < (1u << 20) ? room : (1u << 20)), &n);
    if (s == SANE_STATUS_EOF) break;
    if (s != SANE_STATUS_GOOD || n < 0 || size_t(n) > room) return false;
    if (n == 0 && !stall.wait()) return false;
    if (n > 0) stall.reset();
    used += size_t(n);
  }
  // An end in the middle of a line, or before any data, fails the frame, so f.lines counts
  // complete lines only.
  if (used == 0 || used % size_t(f.bytesPerLine) != 0) return false;
  const int64_t got = int64_t(used / size_t(f.bytesPerLine));
  if (!unknown && got != f.lines) return false;
  f.lines = got;
  return true;
}

}  // namespace

bool scannerAvailable() {
  SaneSession sane;
  if (!sane.ok()) return false;
  const SANE_Device *const *list = deviceList();
  return list && list[0];
}

bool findScanner(const std::string &wanted, std::string &chosen) {
  SaneSession sane;
  if (!sane.ok()) return false;
  const SANE_Device *const *list = deviceList();
  for (size_t i = 0; list && list[i]; ++i) {
    if (!list[i]->name || (!wanted.empty() && wanted != list[i]->name)) continue;
    // Copied while the session is open, as the listed name goes away with sane_exit.
    chosen = list[i]->name;
    return true;
  }
  return false;
}

bool scanToDIB(const std::string &device, const std::vector<ScanSetting> &settings, Buffer<uint8_t> &dib) {
  dib.release();
  SaneSession sane;
  if (!sane.ok()) return false;
  // Declared after the session so that it is destroyed before it: the handle must be cancelled and
  // closed before sane_exit.
  OpenDevice scanner(device);
  SANE_Handle h = scanner.get();
  if (!h) return false;
  for (const ScanSetting &s : settings)
    if (!applySetting(h, s)) return false;
  ScanFrame frames[3];
  int count = 0;
  for (;;) {
    // The count is tested first, so a fourth frame is refused before it is started and frames[] is
    // never overrun.
    if (count == 3 || sane_start(h) != SANE_STATUS_GOOD) return false;
    SANE_Parameters p;
    if (sane_get_parameters(h, &p) != SANE_STATUS_GOOD) return false;
    ScanFrame &f = frames[count++];
    if (!frameLayout(p, f) || !readFrame(h, f)) return false;
    if (p.last_frame) break;
  }
  return packScanDIB(frames, count, dib);
}

}  // namespace mur::platform
