/* A sample filter plug-in: inverts blue, green and red; in mode 2 it also
 * writes alpha 255. Built with SAMPLE_ABI set to another number it claims
 * an interface the engine does not speak. */
#define MURLIB_PLUGIN_BUILDING
#include <stddef.h>

#include "murlib_plugin.h"

#ifndef SAMPLE_ABI
#define SAMPLE_ABI MURLIB_PLUGIN_ABI_VERSION
#endif

const uint32_t murlib_plugin_abi_version = SAMPLE_ABI;

int32_t murlib_plugin_filter(const MurPluginImage *input, MurPluginImage *output, int32_t mode,
                             MurPluginAbortProc abortProc, MurPluginProgressProc progressProc, void *hostWindow) {
  (void)hostWindow;
  for (int32_t y = 0; y < input->height; ++y) {
    if (abortProc()) return 1;
    const uint8_t *s = input->pixels + (size_t)y * (size_t)input->rowLength * 4;
    uint8_t *d = output->pixels + (size_t)y * (size_t)output->rowLength * 4;
    for (int32_t x = 0; x < input->width; ++x, s += 4, d += 4) {
      d[0] = (uint8_t)(255 - s[0]);
      d[1] = (uint8_t)(255 - s[1]);
      d[2] = (uint8_t)(255 - s[2]);
      d[3] = mode == 2 ? 255 : s[3];
    }
    progressProc(y + 1, input->height);
  }
  return 0;
}
