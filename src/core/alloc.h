// The engine's one allocation function and the RAII buffer built on it.
//
// Every engine buffer comes from allocateBytes(), so a test can make the
// Nth allocation fail (failAllocation) and check what an operation promises
// when memory runs out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

namespace mur {

// Null when the heap (or the test seam) refuses.
void *allocateBytes(size_t bytes) noexcept;
void releaseBytes(void *block) noexcept;

namespace alloc_seam {
// The n-th allocation from now fails (1 = the next one); 0 turns the seam off.
void failAllocation(long n) noexcept;
// Allocations made since the library was loaded (refused ones included), so a
// test can show that a path allocates nothing.
long allocationCount() noexcept;
// The largest single request (in bytes, refused ones included) since the last
// reset, so a test can show that hostile sizes never reach the heap.
void resetLargestRequest() noexcept;
size_t largestRequest() noexcept;
}  // namespace alloc_seam

// An owned array of T from the engine heap. Moves, never copies.
template <class T>
class Buffer {
 public:
  Buffer() = default;
  Buffer(const Buffer &) = delete;
  Buffer &operator=(const Buffer &) = delete;
  Buffer(Buffer &&o) noexcept : data_(std::exchange(o.data_, nullptr)), count_(std::exchange(o.count_, 0)) {}
  Buffer &operator=(Buffer &&o) noexcept {
    if (this != &o) {
      release();
      data_ = std::exchange(o.data_, nullptr);
      count_ = std::exchange(o.count_, 0);
    }
    return *this;
  }
  ~Buffer() { release(); }

  // Replaces the content with count uninitialised elements; false on failure
  // (the buffer is then empty).
  bool tryAllocate(size_t count) noexcept {
    release();
    if (count == 0) count = 1;  // an empty document still owns a valid block
    if (count > SIZE_MAX / sizeof(T)) return false;
    data_ = static_cast<T *>(allocateBytes(count * sizeof(T)));
    if (!data_) return false;
    count_ = count;
    return true;
  }
  // As tryAllocate, but a failure throws std::bad_alloc for the export guard.
  void allocate(size_t count) {
    if (!tryAllocate(count)) throw std::bad_alloc();
  }
  void release() noexcept {
    releaseBytes(data_);
    data_ = nullptr;
    count_ = 0;
  }
  void fill(T value) noexcept {
    for (size_t i = 0; i < count_; ++i) data_[i] = value;
  }
  void zero() noexcept {
    if (data_) std::memset(static_cast<void *>(data_), 0, count_ * sizeof(T));
  }

  T *data() noexcept { return data_; }
  const T *data() const noexcept { return data_; }
  size_t size() const noexcept { return count_; }
  size_t bytes() const noexcept { return count_ * sizeof(T); }
  explicit operator bool() const noexcept { return data_ != nullptr; }
  T &operator[](size_t i) noexcept { return data_[i]; }
  const T &operator[](size_t i) const noexcept { return data_[i]; }

 private:
  T *data_ = nullptr;
  size_t count_ = 0;
};

}  // namespace mur
