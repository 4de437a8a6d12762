// Loading a checked shared object: the very file a TrustedFile holds open.
#pragma once

#include "platform/trusted_file.h"

namespace mur::platform {

class SharedObject {
 public:
  SharedObject() = default;
  ~SharedObject();
  SharedObject(const SharedObject &) = delete;
  SharedObject &operator=(const SharedObject &) = delete;

  // Loads the open file (through /proc/self/fd, so no name is looked up
  // again) with every symbol bound now and none shared with later loads.
  bool load(const TrustedFile &file);
  // The symbol's address, or null.
  void *symbol(const char *name) const;

 private:
  void *handle_ = nullptr;
};

}  // namespace mur::platform
