/*
 * Fills a map of source positions and samples an image through it with OpenCV. A map is used in
 * order: allocate, then identity for a starting point, then any number of moveAll passes, which
 * read and replace the stored positions, and last apply or applyInPlace, which leave the map
 * unchanged.
 */
#include "outside/effects/distort_map.h"

#include <cstring>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "outside/opencv_threads.h"

namespace mur::fx {

bool BackwardMap::allocate(int32_t width, int32_t height) noexcept {
  if (width <= 0 || height <= 0) return false;
  const size_t pixels = size_t(width) * size_t(height);
  if (!x_.tryAllocate(pixels) || !y_.tryAllocate(pixels)) return false;
  width_ = width;
  height_ = height;
  limit_ = double(width) + double(height) + 2.0;
  return true;
}

void BackwardMap::identity() {
  parallel::forRows(height_, width_, [&](int64_t first, int64_t last) {
    for (int64_t y = first; y < last; ++y)
      for (int32_t x = 0; x < width_; ++x) {
        x_[size_t(y) * size_t(width_) + size_t(x)] = float(x);
        y_[size_t(y) * size_t(width_) + size_t(x)] = float(y);
      }
  });
}

bool BackwardMap::apply(const ImageView &src, const ImageView &dst, Sampling sampling, Outside outside,
                        const uint8_t colour[4]) const noexcept {
  if (!x_.data() || !src.valid() || !dst.valid() || src.channels != dst.channels || src.width != width_ ||
      src.height != height_ || !src.sameSize(dst))
    return false;
  const size_t srcBytes = src.rowBytes * size_t(src.height), dstBytes = dst.rowBytes * size_t(dst.height);
  // Two half-open byte ranges overlap exactly when each starts before the other ends. Sampling
  // reads pixels away from the one being written, so shared memory would feed results back in.
  if (src.data < dst.data + dstBytes && dst.data < src.data + srcBytes) return false;
  try {
    OpenCvThreads threads;
    const int type = CV_8UC(src.channels);
    const cv::Mat in(height_, width_, type, src.data, src.rowBytes);
    cv::Mat out(height_, width_, type, dst.data, dst.rowBytes);
    // The matrices wrap the existing memory without copying. The const_cast only satisfies the
    // constructor; remap reads the maps.
    const cv::Mat mx(height_, width_, CV_32FC1, const_cast<float *>(x_.data()));
    const cv::Mat my(height_, width_, CV_32FC1, const_cast<float *>(y_.data()));
    // Four bytes are read whatever the channel count, so colour must point to at least four.
    const cv::Scalar fill(colour[0], colour[1], colour[2], colour[3]);
    cv::remap(in, out, mx, my, sampling == Sampling::Nearest ? cv::INTER_NEAREST : cv::INTER_LINEAR,
              outside == Outside::Edge ? cv::BORDER_REPLICATE : cv::BORDER_CONSTANT, fill);
    // OpenCV gives an output matrix new memory if its size or type does not fit; the result would
    // then not be in dst.
    return out.data == dst.data;
  } catch (...) {
    // An exception must end here, because leaving a noexcept function would terminate the program.
    return false;
  }
}

bool BackwardMap::applyInPlace(const ImageView &image, Sampling sampling, Outside outside,
                               const uint8_t colour[4]) const noexcept {
  if (!image.valid()) return false;
  const size_t bytes = image.rowBytes * size_t(image.height);
  Buffer<uint8_t> copy;
  if (!copy.tryAllocate(bytes)) return false;
  // Padding is copied along, so the copy can keep the same rowBytes and differ from the image's
  // view only in its data pointer.
  std::memcpy(copy.data(), image.data, bytes);
  ImageView source = image;
  source.data = copy.data();
  return apply(source, image, sampling, outside, colour);
}

}  // namespace mur::fx
