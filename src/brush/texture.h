// The texture plane: document-sized bytes made from a texture layer; the
// paper texture that masked loads, dabs and filters weigh their coverage by.
#pragma once

#include <cstdint>

namespace mur {
// Makes or refreshes the plane from the slot ("CreateTexture Excpt" when
// the plane cannot be allocated).
void createTexture(int32_t slot);
void deleteTexture() noexcept;
}  // namespace mur
