// The effects menu.
#include "document/catalogue/catalogue.h"
#include "exports/guard.h"

using namespace mur;

// Runs one effect chosen by name and lets a host query the catalogue. The flat argument list is
// packed into a single EffectArgs, which imageProcess receives under guardResult, with 0 as the
// result of a caught failure.
MUR_EXPORT int32_t MUR_IPLImageProcess(int32_t /*reserved*/, const char *effectName, int32_t seed, int32_t amount1,
                                       int32_t amount2, int32_t amount3, int32_t amount4, int32_t amount5,
                                       int32_t amount6, int32_t option1, int32_t option2, int32_t switch1,
                                       int32_t switch2, int32_t switch3, int32_t switch4, int32_t switch5,
                                       int32_t switch6, int32_t red, int32_t green, int32_t blue, const char *path) {
  catalogue::EffectArgs a;
  a.name = effectName, a.seed = seed, a.path = path;
  // The arrays let one loop fill both groups by index: amount3 lands in a.amount[2] and switch3 in
  // a.switches[2]. Their order must follow the parameters, since the compiler cannot spot a swap
  // of equal types.
  const int32_t amounts[6] = {amount1, amount2, amount3, amount4, amount5, amount6};
  const int32_t switches[6] = {switch1, switch2, switch3, switch4, switch5, switch6};
  for (int i = 0; i < 6; ++i) a.amount[i] = amounts[i], a.switches[i] = switches[i];
  a.option1 = option1, a.option2 = option2, a.red = red, a.green = green, a.blue = blue;
  return guardResult("IPLImageProc Excpt", int32_t(0), [&] { return catalogue::imageProcess(a); });
}

// Together with MUR_EffectName this lets a host walk the catalogue by index.
MUR_EXPORT int32_t MUR_EffectCount(void) { return catalogue::catalogueSize(); }
MUR_EXPORT const char *MUR_EffectName(int32_t index) { return catalogue::catalogueName(index); }
MUR_EXPORT int32_t MUR_EffectIsBuilt(const char *name) { return catalogue::effectIsBuilt(name) ? 1 : 0; }
