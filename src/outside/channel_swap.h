// The imaging library's red/blue exchange of RGBA32 images.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace mur {

// Exchanges the first and third byte of every 4-byte pixel in place (RGBA
// becomes BGRA and back). False, with the image untouched, for sizes that do
// not fit the span.
bool swapRedBlue(std::span<uint8_t> image, int32_t width, int32_t height, size_t rowBytes) noexcept;

}  // namespace mur
