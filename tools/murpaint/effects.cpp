#include "app.h"
#include "murlib.h"

namespace murpaint {

void App::applyEffect() {
  if (effects_.names.empty() || stroke_.active()) return;
  const std::string &name = effects_.names[size_t(effects_.chosen)];
  const auto &a = effects_.amounts;
  MUR_SetLastError("");
  // The effect reads the source work buffer (the current layer) and writes
  // the destination one; both go again afterwards.
  MUR_IPLAllocSrcBuffer32();
  MUR_IPLAllocDstBuffer32();
  const int ran = MUR_IPLImageProcess(0, name.c_str(), 0, a[0], a[1], a[2], a[0], a[1], a[2], effects_.option, 0, 0, 0,
                                      0, 0, 0, 0, brush_.red, brush_.green, brush_.blue, "");
  MUR_IPLFreeSrcBuffer32();
  MUR_IPLFreeDstBuffer32();
  if (ran != 1) {
    const char *error = MUR_GetLastError();
    say(name + " did not run" + (error[0] ? std::string(": ") + error : ""));
    return;
  }
  newStep("", "effects");
  say("applied " + name);
  layersChanged();
}

}  // namespace murpaint
