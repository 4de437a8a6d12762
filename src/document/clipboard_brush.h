// The clipboard's picture as the image brush's source.
#pragma once

#include <cstdint>

namespace mur {

// The clipboard picture fitted into a side x side transparent square
// (resampled bicubically with premultiplied alpha, centred), then loaded as
// the image brush's source. Nothing for a side of 0 or less or an empty
// clipboard; the staging image is deleted after a paste.
void clipboardToImageBrush(int32_t side);

}  // namespace mur
