// Grabbing the primary screen into the staging image.
#pragma once

namespace mur {

// True when the screen was grabbed: the staging image then holds it, every
// alpha 255. A failed grab leaves the staging image as it was. Throws
// std::bad_alloc when memory runs out.
bool captureScreenToStaging();

}  // namespace mur
