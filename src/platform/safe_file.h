// Files written whole or not at all, and renames that never replace.
#pragma once

#include <cstdio>
#include <string>

namespace mur::platform {

// A file written beside its target under a temporary name and moved into
// place by commit(); destroyed without commit (a failed write), the
// temporary is removed and the target keeps what it had.
class ReplacingFile {
 public:
  explicit ReplacingFile(const char *target);
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile &) = delete;
  ReplacingFile &operator=(const ReplacingFile &) = delete;

  std::FILE *file() const { return file_; }
  // Flushes, closes and renames onto the target; false (and nothing
  // replaced) when any of that fails.
  bool commit();

 private:
  std::string target_, temporary_;
  std::FILE *file_ = nullptr;
};

// Renames old to new unless new exists; false on any failure.
bool renameNoReplace(const char *oldPath, const char *newPath);

}  // namespace mur::platform
