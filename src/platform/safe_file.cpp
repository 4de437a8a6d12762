#include "platform/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace mur::platform {

ReplacingFile::ReplacingFile(const char *target) {
  if (!target || !*target) return;
  target_ = target;
  std::vector<char> name(target_.begin(), target_.end());
  const char suffix[] = ".partXXXXXX";
  name.insert(name.end(), suffix, suffix + sizeof suffix);  // with its terminator
  const int fd = mkstemp(name.data());
  if (fd < 0) return;
  // The file gets the mode a plain create would give it (or the target's own).
  struct stat existing {};
  mode_t mode;
  if (stat(target, &existing) == 0) {
    mode = existing.st_mode & 07777;
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  fchmod(fd, mode);
  temporary_ = name.data();
  file_ = fdopen(fd, "wb");
  if (!file_) {
    close(fd);
    unlink(temporary_.c_str());
    temporary_.clear();
  }
}

ReplacingFile::~ReplacingFile() {
  if (file_) std::fclose(file_);
  if (!temporary_.empty()) unlink(temporary_.c_str());
}

bool ReplacingFile::commit() {
  if (!file_) return false;
  const bool flushed = std::fflush(file_) == 0 && fsync(fileno(file_)) == 0;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (!flushed || !closed || std::rename(temporary_.c_str(), target_.c_str()) != 0) return false;
  temporary_.clear();
  return true;
}

bool renameNoReplace(const char *oldPath, const char *newPath) {
  if (!oldPath || !newPath) return false;
  if (renameat2(AT_FDCWD, oldPath, AT_FDCWD, newPath, RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the flag: a hard link refuses an existing name too.
  if (link(oldPath, newPath) != 0) return false;
  return unlink(oldPath) == 0;
}

}  // namespace mur::platform
