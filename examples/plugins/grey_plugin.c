/* A sample filter plug-in: turns the picture grey, (77 red + 150 green +
 * 29 blue) >> 8 in every colour channel. Pixels arrive blue, green, red,
 * alpha. In mode 2 it writes alpha as it found it; in mode 0 the engine
 * keeps the layer's alpha anyway.
 *
 * Build:  cc -shared -fPIC -fvisibility=hidden -I../../include \
 *            -o grey_plugin.so grey_plugin.c
 * then put grey_plugin.so and grey_plugin.manifest in a folder only you
 * can change and register it with MUR_AddPluginFolder. */
#define MURLIB_PLUGIN_BUILDING
#include <stddef.h>

#include "murlib_plugin.h"

const uint32_t murlib_plugin_abi_version = MURLIB_PLUGIN_ABI_VERSION;

int32_t murlib_plugin_filter(const MurPluginImage *input, MurPluginImage *output, int32_t mode,
                             MurPluginAbortProc abortProc, MurPluginProgressProc progressProc, void *hostWindow) {
  (void)mode;
  (void)hostWindow;
  if (input->width != output->width || input->height != output->height) return 1;
  for (int32_t y = 0; y < input->height; ++y) {
    if (abortProc()) return 1;
    const uint8_t *s = input->pixels + (size_t)y * (size_t)input->rowLength * 4;
    uint8_t *d = output->pixels + (size_t)y * (size_t)output->rowLength * 4;
    for (int32_t x = 0; x < input->width; ++x, s += 4, d += 4) {
      const uint8_t grey = (uint8_t)((29u * s[0] + 150u * s[1] + 77u * s[2]) >> 8);
      d[0] = d[1] = d[2] = grey;
      d[3] = s[3];
    }
    progressProc(y + 1, input->height);
  }
  return 0;
}
