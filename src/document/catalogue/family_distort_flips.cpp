// The flips of the current layer alone (the document's flips turn every
// layer): reload, mirror in place, commit.
#include <string_view>

#include "document/catalogue/family_distort.h"
#include "outside/effects/distort_flip.h"

namespace mur::catalogue {
namespace {

template <bool kHorizontal>
void flip(Effect &e) {
  e.reload();
  const ImageView v = e.view32(e.src32);
  if (kHorizontal ? fx::flipHorizontal(v) : fx::flipVertical(v)) e.commit(e.src32);
}

}  // namespace

EffectFn distortFlipEffect(std::string_view name) {
  if (name == "Horizontal Flip") return flip<true>;
  if (name == "Vertical Flip") return flip<false>;
  return nullptr;
}

}  // namespace mur::catalogue
