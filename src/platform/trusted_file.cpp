/*
 * Opens a file and checks it through its descriptor, then confirms that its path leads to the same
 * file inside an accepted folder. open() gathers everything in a local TrustedFile and moves it
 * into place only when all checks pass, so a failed call leaves the object empty. Ownership of the
 * descriptor moves with the object.
 */
#include "platform/trusted_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <utility>

namespace mur::platform {
namespace {

bool ownedSafely(const struct stat &st) {
  // Mode 0644 passes and 0664 does not; the same test serves files and folders.
  return (st.st_uid == geteuid() || st.st_uid == 0) && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

std::string realPathOf(const char *path) {
  char resolved[PATH_MAX];
  return realpath(path, resolved) ? std::string(resolved) : std::string();
}

}  // namespace

std::string trustedFolder(const char *folder) {
  if (!folder || !*folder) return {};
  const std::string real = realPathOf(folder);
  struct stat st;
  if (real.empty() || stat(real.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || !ownedSafely(st)) return {};
  return real;
}

bool insideFolders(const std::string &realPath, const std::vector<std::string> &folders) {
  for (const std::string &f : folders) {
    if (realPath == f) return true;
    // The added slash stops /opt/app from matching /opt/apple. Folders must be given as real paths
    // without a trailing slash, the form trustedFolder returns.
    const std::string prefix = f == "/" ? f : f + "/";
    if (realPath.compare(0, prefix.size(), prefix) == 0) return true;
  }
  return false;
}

TrustedFile::~TrustedFile() {
  if (fd_ >= 0) close(fd_);
}

TrustedFile::TrustedFile(TrustedFile &&o) noexcept
    : fd_(std::exchange(o.fd_, -1)), size_(o.size_), realPath_(std::move(o.realPath_)) {}

TrustedFile &TrustedFile::operator=(TrustedFile &&o) noexcept {
  if (this != &o) {
    if (fd_ >= 0) close(fd_);
    fd_ = std::exchange(o.fd_, -1);
    size_ = o.size_;
    realPath_ = std::move(o.realPath_);
  }
  return *this;
}

bool TrustedFile::open(const char *path, const std::vector<std::string> &folders, long long maxBytes) {
  *this = TrustedFile{};
  if (!path || !*path) return false;
  // O_NONBLOCK keeps the open from hanging on a FIFO, which the regular-file test then refuses.
  const int fd = ::open(path, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  TrustedFile f;
  // From here f owns the descriptor, so each early return closes it.
  f.fd_ = fd;
  struct stat st, named;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !ownedSafely(st) || st.st_size > maxBytes) return false;
  // The name must still lead to the file opened, inside a trusted folder.
  f.realPath_ = realPathOf(path);
  if (f.realPath_.empty() || !insideFolders(f.realPath_, folders) || stat(f.realPath_.c_str(), &named) != 0 ||
      named.st_dev != st.st_dev || named.st_ino != st.st_ino)
    return false;
  const std::string parent = f.realPath_.substr(0, f.realPath_.find_last_of('/') + 1);
  if (trustedFolder(parent.c_str()).empty()) return false;
  f.size_ = st.st_size;
  *this = std::move(f);
  return true;
}

}  // namespace mur::platform
