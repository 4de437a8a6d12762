/*
 * Ties a dlopen handle to an object's lifetime: load() succeeds at most once, and addresses from
 * symbol() must not be used after the destructor closes the handle.
 */
#include "platform/shared_object.h"

#include <dlfcn.h>

#include <string>

namespace mur::platform {

SharedObject::~SharedObject() {
  if (handle_) dlclose(handle_);
}

bool SharedObject::load(const TrustedFile &file) {
  if (handle_ || file.fd() < 0) return false;
  const std::string byDescriptor = "/proc/self/fd/" + std::to_string(file.fd());
  handle_ = dlopen(byDescriptor.c_str(), RTLD_NOW | RTLD_LOCAL);
  return handle_ != nullptr;
}

void *SharedObject::symbol(const char *name) const { return handle_ ? dlsym(handle_, name) : nullptr; }

}  // namespace mur::platform
