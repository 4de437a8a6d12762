// Files the engine runs or believes: they must lie inside folders the host
// trusts and be changeable by their owner alone, and the file checked is
// the file used (it is opened once, checked through the open descriptor,
// and read or loaded through it).
#pragma once

#include <string>
#include <vector>

namespace mur::platform {

// The folder's real path when it is a directory only its owner (this user
// or root) can change; "" otherwise.
std::string trustedFolder(const char *folder);

// True when realPath is one of the folders or lies inside one.
bool insideFolders(const std::string &realPath, const std::vector<std::string> &folders);

// An open file that passed the checks.
class TrustedFile {
 public:
  TrustedFile() = default;
  ~TrustedFile();
  TrustedFile(TrustedFile &&o) noexcept;
  TrustedFile &operator=(TrustedFile &&o) noexcept;
  TrustedFile(const TrustedFile &) = delete;
  TrustedFile &operator=(const TrustedFile &) = delete;

  // Opens path without following a link in its last part and checks: a
  // regular file of at most maxBytes, owned by this user or root, not
  // writable by group or others, whose real path lies inside one of the
  // folders, in a folder that passes trustedFolder.
  bool open(const char *path, const std::vector<std::string> &folders, long long maxBytes);

  int fd() const { return fd_; }
  long long size() const { return size_; }
  const std::string &realPath() const { return realPath_; }

 private:
  int fd_ = -1;
  long long size_ = 0;
  std::string realPath_;
};

}  // namespace mur::platform
