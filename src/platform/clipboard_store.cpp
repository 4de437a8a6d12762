#include "platform/clipboard_store.h"

#include <cstring>

namespace mur::platform {
namespace {

// Largest block a host may hand over: a bitmap the decoders could take.
constexpr int64_t kMaxFetched = int64_t(1) << 30;

struct Store {
  Buffer<uint8_t> block;
  size_t size = 0;
  ClipboardHost host;
  bool hasHost = false;
};

Store &store() {
  static Store s;
  return s;
}

// The desktop's bitmap into the store; false when it has none or it cannot
// be had whole.
bool fetchFromHost(Store &s) {
  s.block.release();
  s.size = 0;
  const int32_t needed = s.host.fetch(s.host.context, nullptr, 0);
  if (needed <= 0 || needed > kMaxFetched) return false;
  Buffer<uint8_t> fresh;
  if (!fresh.tryAllocate(size_t(needed))) throw std::bad_alloc();
  const int32_t got = s.host.fetch(s.host.context, fresh.data(), needed);
  // A host that claims more than it was given room for is not believed.
  if (got <= 0 || got > needed) return false;
  s.block = std::move(fresh);
  s.size = size_t(got);
  return true;
}

}  // namespace

void setClipboardHost(const ClipboardHost *host) noexcept {
  Store &s = store();
  s.hasHost = host && host->fetch && host->publish;
  s.host = s.hasHost ? *host : ClipboardHost{};
}

bool placeClipboardDib(Buffer<uint8_t> &&block, size_t size) {
  Store &s = store();
  s.block.release();
  s.size = 0;
  if (!block || size == 0 || size > block.size() || size > size_t(INT32_MAX)) return false;
  if (s.hasHost && s.host.publish(s.host.context, block.data(), int32_t(size)) == 0) return false;
  s.block = std::move(block);
  s.size = size;
  return true;
}

bool clipboardDib(const uint8_t *&data, size_t &size) {
  Store &s = store();
  if (s.hasHost && !fetchFromHost(s)) return false;
  if (!s.block || s.size == 0) return false;
  data = s.block.data();
  size = s.size;
  return true;
}

void emptyClipboard() noexcept {
  Store &s = store();
  s.block.release();
  s.size = 0;
}

}  // namespace mur::platform
