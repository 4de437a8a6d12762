// Progress of long operations, and the host's request to stop them. The
// host installs one callback; long operations report the fraction done at
// points where stopping leaves everything as it was, and stop there when the
// callback asks to.
#pragma once

#include <cstdint>

namespace mur {

using ProgressCallback = int32_t (*)(void *user, double fraction);

struct ProgressState {
  ProgressCallback callback = nullptr;
  void *user = nullptr;
};

namespace progress {

void install(ProgressCallback callback, void *user);
// Reports the fraction done (0-1); true when the host asks to stop. Without
// a callback nothing is reported and nothing stops.
bool stopRequested(double fraction);

}  // namespace progress
}  // namespace mur
