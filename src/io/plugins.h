// Filter plug-ins (include/murlib_plugin.h): the folders the host trusts,
// the list of plug-ins found there, and running one.
#pragma once

#include <cstdint>

#include "murlib_plugin.h"

namespace mur::plugins {

// 1 when the folder is a directory only its owner can change; plug-ins are
// listed and run from it (and the folders inside it) from then on.
int32_t addFolder(const char *folder);
void clearFolders();

// Lists the plug-ins of a trusted folder from their manifests, without
// loading them, in name order onto the head of the list (the last one
// listed comes off first). The number listed; 0 for a folder outside the
// trusted ones. A failure while adding one sets "PhotoshopPluginScan_cb
// Excpt"; those added before stay.
int32_t scan(const char *folder);

// Takes the head of the list off as "second :: third :: first" (category,
// name, path) in an engine-owned 1,024-byte buffer that the next call
// overwrites; a longer description is cut at a character boundary. "" when
// the list is empty.
const char *nextName();
// Drops every listed plug-in.
void clearList();

// Loads the plug-in at path (checked as the header says) and runs its
// filter; its result, or -1 when it is refused or cannot be loaded.
int32_t run(const char *path, const MurPluginImage *input, MurPluginImage *output, int32_t mode,
            MurPluginAbortProc abortProc, MurPluginProgressProc progressProc, void *hostWindow);

}  // namespace mur::plugins
