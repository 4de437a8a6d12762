#include "script/lua_filter_trusted.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace mur::script {
namespace {

constexpr char kObjectName[] = "libmurlib_luajit.so";

void *g_handle = nullptr;
TrustedEntry g_entry = nullptr;
bool g_on = false;
std::string g_loadedPath;

// The directory of the object this code is linked into.
std::string engineDirectory() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void *>(&setTrustedRuntime), &info) || !info.dli_fname) return {};
  std::string path = info.dli_fname;
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Loaded once for the process: a namespace cannot be emptied reliably, and
// the object keeps no state between runs. Asking for another object later
// fails.
bool load(const char *path) {
  const std::string where = path ? std::string(path) : engineDirectory() + kObjectName;
  if (g_entry) return where == g_loadedPath;
  void *handle = dlmopen(LM_ID_NEWLM, where.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) return false;
  auto entry = reinterpret_cast<TrustedEntry>(dlsym(handle, kTrustedEntryName));
  if (!entry) {
    dlclose(handle);
    return false;
  }
  g_handle = handle;
  g_entry = entry;
  g_loadedPath = where;
  return true;
}

}  // namespace

bool setTrustedRuntime(bool on, const char *path) noexcept {
  try {
    g_on = on && load(path);
  } catch (...) {
    g_on = false;
  }
  return g_on || !on;
}

bool trustedRuntimeActive() noexcept { return g_on; }

bool runTrusted(const TrustedRun &run) noexcept {
  if (!g_entry) {
    std::snprintf(run.error, run.errorSize, "the trusted runtime is not loaded");
    return false;
  }
  return g_entry(&run);
}

}  // namespace mur::script
