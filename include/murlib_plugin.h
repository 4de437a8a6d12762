/*
 * murlib filter plug-ins: the interface between the engine and a plug-in.
 *
 * A plug-in is a shared object NAME.so with a manifest NAME.manifest beside
 * it. The engine lists plug-ins from their manifests without loading them
 * (MUR_PhotoshopPluginScan) and loads one only to run it. Both happen only
 * inside the folders the host registered with MUR_AddPluginFolder, and only
 * for files that their owner alone (the engine's user or root) can change:
 *
 *   - the real path of the plug-in lies inside a registered folder;
 *   - the name given is not a symbolic link;
 *   - the plug-in, its manifest and its folder are not writable by group or
 *     others, and are owned by the engine's user or root;
 *   - the file opened for these checks is the very file loaded (so it cannot
 *     be swapped in between), with RTLD_NOW | RTLD_LOCAL;
 *   - murlib_plugin_abi_version equals MURLIB_PLUGIN_ABI_VERSION.
 *
 * The manifest is UTF-8 text of at most 4096 bytes, one "key=value" a line:
 *
 *   abi=1
 *   category=Blur
 *   name=Soft Focus
 *
 * category and name are required, each 1 to 255 bytes with no control
 * characters. A listed plug-in is described to the host as
 * "category :: name :: real path of NAME.so".
 *
 * Plain C; compiles as C99 and as C++.
 */
#ifndef MURLIB_PLUGIN_H
#define MURLIB_PLUGIN_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define MURLIB_PLUGIN_ABI_VERSION 1u

/* An image handed to a plug-in: 8-bit blue, green, red, alpha pixels, rows
 * rowLength pixels apart, top row first. */
typedef struct MurPluginImage {
  int32_t width;
  int32_t height;
  uint8_t *pixels;
  int32_t rowLength;
} MurPluginImage;

/* Asked now and then by a long filter: non-zero means stop. */
typedef int32_t (*MurPluginAbortProc)(void);
/* Told how far the filter has come: done out of total. */
typedef void (*MurPluginProgressProc)(int32_t done, int32_t total);

/* Filters input into output (both the same size; output's pixels are the
 * engine's, to be written whole). mode 0: the engine keeps the layer's
 * alpha, so the plug-in need not write it; mode 2: the output's alpha is
 * used as written. abortProc and progressProc are never null; hostWindow is
 * opaque and may be null. Returns 0 when the output was written. */
typedef int32_t (*MurPluginFilterProc)(const MurPluginImage *input, MurPluginImage *output, int32_t mode,
                                       MurPluginAbortProc abortProc, MurPluginProgressProc progressProc,
                                       void *hostWindow);

/* The two symbols a plug-in exports, by these names. */
#define MURLIB_PLUGIN_VERSION_SYMBOL "murlib_plugin_abi_version"
#define MURLIB_PLUGIN_FILTER_SYMBOL "murlib_plugin_filter"

#if defined(MURLIB_PLUGIN_BUILDING)
#define MURLIB_PLUGIN_EXPORT __attribute__((visibility("default")))
/* In the plug-in: const uint32_t murlib_plugin_abi_version = MURLIB_PLUGIN_ABI_VERSION; */
MURLIB_PLUGIN_EXPORT extern const uint32_t murlib_plugin_abi_version;
MURLIB_PLUGIN_EXPORT int32_t murlib_plugin_filter(const MurPluginImage *input, MurPluginImage *output, int32_t mode,
                                                  MurPluginAbortProc abortProc, MurPluginProgressProc progressProc,
                                                  void *hostWindow);
#endif

#ifdef __cplusplus
}
#endif

#endif /* MURLIB_PLUGIN_H */
